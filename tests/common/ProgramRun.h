#pragma once

#include <string>
#include <vector>

// One run of a program that a test started: its exit status and what it wrote.
struct TProgramRun {
    // The status the program exited with; -1 when it could not be started or a signal ended it.
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// Where the program's standard output goes.
enum class TOutputTo {
    // A file of its own, read back into Out.
    Captured,
    // The file OutPath names, replaced; Out stays empty.
    File,
    // A pipe whose reader has already gone, as in `program | head` once head has ended. SIGPIPE has
    // its default action in the program. POSIX only.
    ClosedPipe,
};

struct TProgramOutput {
    TOutputTo To = TOutputTo::Captured;
    std::string OutPath;
};

// Starts Argv[0] with the arguments Argv exactly as given, with no shell in between: on POSIX through
// posix_spawn, on Windows through CreateProcessW with each argument quoted by the rules
// CommandLineToArgvW parses. Standard input is empty, standard error is read back into Err, and the
// call returns when the program has ended. Every text is UTF-8.
TProgramRun RunProgram(const std::vector<std::string>& Argv, const TProgramOutput& Output = {});
