#pragma once

#include "platform/FileSystem.h"

#include <string>

// Path with Delim appended unless it already ends with one.
std::string WithTrailingDelimiter(const std::string& Path, char Delim = PathDelim);

// Everything of ExePath up to and including its last Delim, ending with Delim in any case.
std::string AppDirFromExecutablePath(const std::string& ExePath, char Delim = PathDelim);

// The directory of the running executable, ending with the platform's delimiter: where the
// program finds its configuration, documents and catalogues.
std::string ProgramDirectory();
