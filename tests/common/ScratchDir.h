#pragma once

#include <filesystem>
#include <string>

// A path as the core takes it: a UTF-8 string.
std::string Utf8Path(const std::filesystem::path& Path);

// Writes exactly Bytes to Path, replacing what was there.
void WriteBytes(const std::filesystem::path& Path, const std::string& Bytes);

// A fresh empty directory under the system's temporary directory, removed with its content.
class TScratchDir final {
public:
    TScratchDir();
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // Writes a file of the given UTF-8 name inside the directory and returns its UTF-8 path.
    std::string Write(const std::string& Name, const std::string& Bytes) const;

private:
    std::filesystem::path FPath;
};
