#pragma once

#include <string>
#include <vector>

// What a command-line program needs of its console, the same on every system.

// The process's arguments in UTF-8, the form every text of the program takes. On Windows they come
// from the wide command line, since argv there is in the ANSI code page.
std::vector<std::string> CommandLineUtf8(int Argc, char** Argv);

// Standard output and error keep "\n" line ends and the bytes as written, and a console shows them
// as the UTF-8 they are.
void UseBinaryStandardStreams();
