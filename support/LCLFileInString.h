#pragma once

#include <cstdint>
#include <string>

// A whole file held in memory as one byte string, exactly as it is on disk. Positions are 1-based.
class TFileInString {
public:
    TFileInString() = default;
    virtual ~TFileInString();
    TFileInString(const TFileInString&) = delete;
    TFileInString& operator=(const TFileInString&) = delete;

    // False only when no file is at FileName (a directory is no file); Data is then empty. A file
    // that exists but cannot be opened or read gives true with an empty Data, and ReadError says why.
    virtual bool LoadFromFile(const std::string& FileName);

    // The length of Data, at most INT32_MAX - 1 so that the end position Size + 1 is a 32-bit value.
    std::int32_t Size() const;
    // Count bytes of Data from From when the range ends within Data; otherwise empty, never shorter.
    std::string Substring(std::int32_t From, std::int32_t Count) const;

    std::string Data;
    // The system's words for why the last load found a file it could not read; empty otherwise.
    std::string ReadError;
};

// True when S is not empty and ends in a backslash.
bool EndsWithBackslash(const std::string& S);
// S with one backslash appended unless it already ends in one; the empty text gives "\".
std::string AddTrailingBackslash(const std::string& S);
