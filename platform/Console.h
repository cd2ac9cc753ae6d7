#pragma once

#include <string>
#include <vector>

// What a command-line program needs of its console, the same on every system.

// The process's arguments in UTF-8, the form every text of the program takes. On Windows they come
// from the wide command line, since argv there is in the ANSI code page.
std::vector<std::string> CommandLineUtf8(int Argc, char** Argv);

// Standard output and error keep "\n" line ends and the bytes as written, and a console shows them
// as the UTF-8 they are: on Windows std::cout and std::cerr write to a console as text (WriteConsoleW),
// and to a file or a pipe the same bytes as elsewhere.
void UseBinaryStandardStreams();

// True when a write that just failed with Error (errno) failed because the reader of the output went
// away: EPIPE on POSIX; on Windows the C runtime reports a broken pipe as EINVAL, and only the
// system's own error code, read right after the failed write, tells it.
bool WriteFailedOnClosedPipe(int Error);
