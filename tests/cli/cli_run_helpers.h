#pragma once

#include "common/ProgramRun.h"
#include "recipes/TempConfigFile.h"

#include <string>
#include <vector>

// One run of the built quillforge-cli: its exit status and everything it wrote.
using TCliRun = TProgramRun;

// Runs quillforge-cli (QF_CLI_PATH) with Args, standard input empty. Standard output goes to OutPath
// when one is given, and Out then stays empty.
TCliRun RunCli(const std::vector<std::string>& Args, const std::string& OutPath = "");

#ifndef _WIN32
// Runs quillforge-cli as a shell would in `quillforge-cli ... | head` once head has gone. ExitStatus
// is -1 when a signal ended the process.
TCliRun RunCliIntoClosedPipe(const std::vector<std::string>& Args);
#endif

// The shipped sample configuration as the build placed it beside the executables.
std::string ShippedConfigPath();

// A file of tests/data.
std::string TestDataPath(const std::string& Name);

// What the program's own load shows for the configuration at Path, one message a line.
std::string LoaderMessages(const std::string& Path);
