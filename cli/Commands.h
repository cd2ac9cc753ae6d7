#pragma once

#include <CLI/CLI.hpp>

// Each command of quillforge-cli registers itself on the application; the callback it installs
// runs the command and throws CliExit with the process's exit status.
struct CliExit {
    int Status;
};

void AddCheckCommand(CLI::App& App);
void AddRecipesCommand(CLI::App& App);
void AddCalcCommand(CLI::App& App);

// configs/config.ini beside the executable, the path the desktop program reads.
std::string DefaultConfigPath();
