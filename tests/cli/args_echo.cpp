// Writes each of its arguments after its own name, as UTF-8, each ended by a NUL byte: the tests of
// RunProgram read them back to see that every argument arrived whole.
#include "platform/Console.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int Argc, char** Argv) {
    UseBinaryStandardStreams();
    const std::vector<std::string> Args = CommandLineUtf8(Argc, Argv);
    for (std::size_t i = 1; i < Args.size(); ++i)
        std::fwrite(Args[i].c_str(), 1, Args[i].size() + 1, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
