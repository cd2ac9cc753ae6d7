#pragma once

#include <string>

// File services with a Windows and a POSIX implementation. Paths are UTF-8 byte strings.

// True when Path names an existing file; a directory does not count.
bool FileExists(const std::string& Path);
// True when Path names an existing directory.
bool DirectoryExists(const std::string& Path);

enum class TReadFileOutcome { Missing, Unreadable, Read };

// Reads the whole file into Data with the file opened for reading only, other processes keeping
// the right to read and write it meanwhile. Data is empty unless the outcome is Read. A directory
// is Missing; a file of INT32_MAX bytes or more is Unreadable, since positions in the loaded text
// and the one past its end are 32-bit. For an Unreadable file, Reason (when given) receives the
// system's words for why, as the system's language has them.
TReadFileOutcome ReadWholeFile(const std::string& Path, std::string& Data, std::string* Reason = nullptr);

// The path delimiter of the platform: '\\' on Windows, '/' elsewhere.
extern const char PathDelim;

// The full path of the running executable.
std::string ExecutablePath();
