#include "platform/ProcessStart.h"
#include "platform/TextEncoding_win.h"

#include <stdexcept>
#include <vector>
#include <windows.h>

const char* const DocumentViewer = "notepad.exe";

void StartDetachedProcess(const std::string& Program, const std::string& Argument) {
    const std::string CommandLine = CommandLineText(Program, Argument);
    // CreateProcessW may write into the command line, so it gets a buffer of its own. The program
    // is found from the command line's first word, as the shell would find it.
    const std::wstring Wide = Utf8ToUtf16(CommandLine);
    std::vector<wchar_t> Buffer(Wide.begin(), Wide.end());
    Buffer.push_back(L'\0');
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    PROCESS_INFORMATION Process{};
    if (!CreateProcessW(nullptr, Buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup,
                        &Process)) {
        const DWORD Error = GetLastError();
        throw std::runtime_error("Не удалось запустить " + CommandLine + ": код ошибки " +
                                 std::to_string(Error));
    }
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
}
