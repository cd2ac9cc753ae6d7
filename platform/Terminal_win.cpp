#include "platform/Terminal.h"

#include <windows.h>

bool StandardErrorIsTerminal() {
    // A console answers with its mode; a file or a pipe does not (and _isatty would call the NUL
    // device a terminal).
    DWORD Mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &Mode) != 0;
}
