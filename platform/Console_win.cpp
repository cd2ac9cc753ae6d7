#include "platform/Console.h"
#include "platform/TextEncoding_win.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

std::vector<std::string> CommandLineUtf8(int Argc, char** Argv) {
    int Count = 0;
    if (wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count)) {
        std::vector<std::string> Args;
        for (int i = 0; i < Count; ++i)
            Args.push_back(Utf16ToUtf8(Wide[i]));
        LocalFree(Wide);
        return Args;
    }
    return std::vector<std::string>(Argv, Argv + Argc);
}

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Our output is UTF-8; a console left at its OEM code page would garble the Russian texts.
    SetConsoleOutputCP(CP_UTF8);
}

bool WriteFailedOnClosedPipe(int Error) {
    if (Error == EPIPE)
        return true;
    const unsigned long SystemError = _doserrno;
    // Windows says "the pipe is being closed" or "broken"; Wine says "no process on the other end".
    return SystemError == ERROR_NO_DATA || SystemError == ERROR_BROKEN_PIPE ||
           SystemError == ERROR_PIPE_NOT_CONNECTED;
}
