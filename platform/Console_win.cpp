#include "platform/Console.h"
#include "platform/TextEncoding_win.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <streambuf>
#include <string>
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

namespace {

// A console shows text that is written to it as text: UTF-8 bytes written with the C library go
// through the console's code page (shown as "������" by Wine's console, and by Windows consoles that
// keep an older font), where WriteConsoleW shows every letter. Output that goes to a file or a pipe
// is not a console and keeps its bytes as they are.
class TConsoleText final : public std::streambuf {
public:
    explicit TConsoleText(HANDLE Console) : FConsole(Console) { setp(FBuffer, FBuffer + sizeof FBuffer); }

protected:
    int_type overflow(int_type Char) override {
        if (!WriteOut())
            return traits_type::eof();
        if (!traits_type::eq_int_type(Char, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(Char);
            pbump(1);
        }
        return traits_type::not_eof(Char);
    }
    int sync() override { return WriteOut() ? 0 : -1; }

private:
    // Writes what is gathered, keeping back the first bytes of a character whose rest is to come.
    bool WriteOut() {
        FPending.append(pbase(), pptr());
        setp(FBuffer, FBuffer + sizeof FBuffer);
        std::size_t Whole = FPending.size();
        // At most three bytes of a character that began before the end: a lead byte not yet followed
        // by all of its continuation bytes.
        for (std::size_t Back = 1; Back <= 3 && Back <= FPending.size(); ++Back) {
            const auto Byte = static_cast<unsigned char>(FPending[FPending.size() - Back]);
            if ((Byte & 0xC0) == 0x80)
                continue;
            const std::size_t Length = Byte >= 0xF0 ? 4 : Byte >= 0xE0 ? 3 : Byte >= 0xC0 ? 2 : 1;
            if (Length > Back)
                Whole = FPending.size() - Back;
            break;
        }
        const std::wstring Text = Utf8ToUtf16(FPending.substr(0, Whole));
        FPending.erase(0, Whole);
        const wchar_t* Next = Text.data();
        std::size_t Left = Text.size();
        while (Left > 0) {
            // A console takes a limited amount at once.
            const DWORD Piece = static_cast<DWORD>(std::min<std::size_t>(Left, 8192));
            DWORD Written = 0;
            if (!WriteConsoleW(FConsole, Next, Piece, &Written, nullptr) || Written == 0) {
                errno = EIO;
                return false;
            }
            Next += Written;
            Left -= Written;
        }
        return true;
    }

    const HANDLE FConsole;
    char FBuffer[4096];
    std::string FPending;
};

// Standard output or error on a console: its stream writes through the console's text. The buffers
// live as long as the process, as the streams do: the C++ library flushes them at its very end.
void WriteTextTo(DWORD Which, std::ostream& Stream) {
    const HANDLE Handle = GetStdHandle(Which);
    DWORD Mode = 0;
    if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE || GetConsoleMode(Handle, &Mode) == 0)
        return;
    Stream.flush();
    Stream.rdbuf(new TConsoleText(Handle));
}

} // namespace

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Our output is UTF-8; a console left at its OEM code page would garble what the C library
    // writes there itself.
    SetConsoleOutputCP(CP_UTF8);
    WriteTextTo(STD_OUTPUT_HANDLE, std::cout);
    WriteTextTo(STD_ERROR_HANDLE, std::cerr);
}

bool WriteFailedOnClosedPipe(int Error) {
    if (Error == EPIPE)
        return true;
    const unsigned long SystemError = _doserrno;
    // Windows says "the pipe is being closed" or "broken"; Wine says "no process on the other end".
    return SystemError == ERROR_NO_DATA || SystemError == ERROR_BROKEN_PIPE ||
           SystemError == ERROR_PIPE_NOT_CONNECTED;
}
