#include "platform/Console.h"

std::vector<std::string> CommandLineUtf8(int Argc, char** Argv) {
    return std::vector<std::string>(Argv, Argv + Argc);
}

void UseBinaryStandardStreams() {}
