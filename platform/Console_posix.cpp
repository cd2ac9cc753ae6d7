/*
 * Passes arguments and output through unchanged, since POSIX does not translate line ends on its
 * streams.
 */
#include "platform/Console.h"

#include <cerrno>

std::vector<std::string> CommandLineUtf8(int Argc, char** Argv) {
    return std::vector<std::string>(Argv, Argv + Argc);
}

void UseBinaryStandardStreams() {}

bool WriteFailedOnClosedPipe(int Error) {
    return Error == EPIPE;
}
