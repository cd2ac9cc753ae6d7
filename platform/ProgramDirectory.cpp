/*
 * Finds the program's directory by cutting the executable's path after its last delimiter.
 */
#include "platform/ProgramDirectory.h"

std::string WithTrailingDelimiter(const std::string& Path, char Delim) {
    if (!Path.empty() && Path.back() == Delim)
        return Path;
    return Path + Delim;
}

std::string AppDirFromExecutablePath(const std::string& ExePath, char Delim) {
    const auto Last = ExePath.rfind(Delim);
    // With '/', "/opt/app/bin" gives "/opt/app/"; a path without a delimiter gives just "/".
    return WithTrailingDelimiter(Last == std::string::npos ? std::string() : ExePath.substr(0, Last + 1),
                                 Delim);
}

std::string ProgramDirectory() {
    return AppDirFromExecutablePath(ExecutablePath());
}
