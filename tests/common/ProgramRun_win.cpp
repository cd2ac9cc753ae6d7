#include "common/ProgramRun.h"
#include "platform/ProcessStart.h"
#include "platform/TextEncoding_win.h"
#include "recipes/TempConfigFile.h"

#include <fstream>
#include <iterator>
#include <windows.h>

namespace {

std::string ReadAll(const std::string& Path) {
    std::ifstream In(std::filesystem::path(Utf8ToUtf16(Path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

class THandle final {
public:
    explicit THandle(HANDLE Handle = INVALID_HANDLE_VALUE) : FHandle(Handle) {}
    ~THandle() {
        if (Valid())
            CloseHandle(FHandle);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

// A handle the started program inherits as one of its standard streams.
HANDLE OpenInheritable(const std::wstring& Path, DWORD Access, DWORD Disposition) {
    SECURITY_ATTRIBUTES Inheritable{};
    Inheritable.nLength = sizeof(Inheritable);
    Inheritable.bInheritHandle = TRUE;
    return CreateFileW(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &Inheritable, Disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TProgramRun RunProgram(const std::vector<std::string>& Argv, const TProgramOutput& Output) {
    TProgramRun Run;
    // A pipe without a reader is what POSIX shells make of `| head`; Windows programs see it
    // differently and are tested for it elsewhere.
    if (Argv.empty() || Output.To == TOutputTo::ClosedPipe)
        return Run;
    const TTempConfigFile OutFile("");
    const TTempConfigFile ErrFile("");
    const std::string OutPath = Output.To == TOutputTo::File ? Output.OutPath : OutFile.Path();

    const THandle In(OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    const THandle Out(OpenInheritable(Utf8ToUtf16(OutPath), GENERIC_WRITE, CREATE_ALWAYS));
    const THandle Err(OpenInheritable(Utf8ToUtf16(ErrFile.Path()), GENERIC_WRITE, CREATE_ALWAYS));
    if (!In.Valid() || !Out.Valid() || !Err.Valid())
        return Run;

    // The program is named apart from the command line, so nothing is searched for; its arguments
    // are quoted for CommandLineToArgvW, which gives them back as they are here.
    std::string CommandLine;
    for (const std::string& Arg : Argv) {
        if (!CommandLine.empty())
            CommandLine += ' ';
        CommandLine += QuotedCommandLineArgument(Arg);
    }
    const std::wstring Program = Utf8ToUtf16(Argv.front());
    std::wstring Wide = Utf8ToUtf16(CommandLine);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = In.Get();
    Startup.hStdOutput = Out.Get();
    Startup.hStdError = Err.Get();
    PROCESS_INFORMATION Process{};
    if (!CreateProcessW(Program.c_str(), Wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Startup,
                        &Process))
        return Run;
    const THandle ProcessHandle(Process.hProcess);
    const THandle ThreadHandle(Process.hThread);
    DWORD Status = 0;
    if (WaitForSingleObject(Process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(Process.hProcess, &Status))
        return Run;
    Run.ExitStatus = static_cast<int>(Status);
    if (Output.To == TOutputTo::Captured)
        Run.Out = ReadAll(OutPath);
    Run.Err = ReadAll(ErrFile.Path());
    return Run;
}
