/*
 * Answers questions about paths and loads files through the wide-character Windows API, converting
 * UTF-8 paths to UTF-16 on the way. The existence tests and the loader share one attribute query,
 * which turns away empty paths and those with a NUL. The loader then opens, measures and reads the
 * file through a handle that closes itself, and fills the caller's Data only once reading has
 * ended without an error.
 */
#include "platform/FileSystem.h"
#include "platform/TextEncoding_win.h"

#include <cstdint>
#include <string>
#include <utility>
#include <windows.h>

const char PathDelim = '\\';

namespace {

// A path with a NUL byte would be cut short by the system and could name another file.
DWORD PathAttributes(const std::string& Path) {
    if (Path.empty() || Path.find('\0') != std::string::npos)
        return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(Utf8ToUtf16(Path).c_str());
}

// Owns a handle from CreateFileW, whose failure value is INVALID_HANDLE_VALUE and not null.
// Copying is ruled out because two owners would close the same handle twice.
class TFileHandle final {
public:
    explicit TFileHandle(HANDLE Handle) : FHandle(Handle) {}
    ~TFileHandle() {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

// The system's words for Error, in the system's language, without the line end it puts after them.
TReadFileOutcome Unreadable(DWORD Error, std::string* Reason) {
    if (Reason == nullptr)
        return TReadFileOutcome::Unreadable;
    wchar_t* Text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer to set,
    // hence the cast, and the text must be released with LocalFree. FORMAT_MESSAGE_IGNORE_INSERTS
    // leaves placeholders such as %1 alone, as no arguments are given for them.
    const DWORD Length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, Error, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
    std::wstring Words = Length != 0 && Text != nullptr ? std::wstring(Text, Length) : std::wstring();
    if (Text != nullptr)
        LocalFree(Text);
    // A code the system has no text for leaves Words empty, and Reason then gets the number
    // instead.
    while (!Words.empty() && (Words.back() == L'\r' || Words.back() == L'\n' || Words.back() == L' '))
        Words.pop_back();
    *Reason = Words.empty() ? "код ошибки " + std::to_string(Error) : Utf16ToUtf8(Words);
    return TReadFileOutcome::Unreadable;
}

} // namespace

bool FileExists(const std::string& Path) {
    const DWORD Attributes = PathAttributes(Path);
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& Path) {
    const DWORD Attributes = PathAttributes(Path);
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TReadFileOutcome ReadWholeFile(const std::string& Path, std::string& Data, std::string* Reason) {
    Data.clear();
    const DWORD Attributes = PathAttributes(Path);
    if (Attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD Error = GetLastError();
        // An empty path or one with a NUL was not passed to the system, so the error code says
        // nothing about it and the path itself is tested again. Other errors, such as denied
        // access, go on to the open below, which supplies the reason.
        if (Path.empty() || Path.find('\0') != std::string::npos || Error == ERROR_FILE_NOT_FOUND ||
            Error == ERROR_PATH_NOT_FOUND || Error == ERROR_INVALID_NAME)
            return TReadFileOutcome::Missing;
    } else if ((Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // Opened as below, a directory would be refused with an error that counts as Unreadable,
        // so it is sorted out beforehand.
        return TReadFileOutcome::Missing;
    }

    const TFileHandle File(CreateFileW(Utf8ToUtf16(Path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    // The file may have vanished since its attributes were read, so absence is told from other
    // failures here too.
    if (File.Get() == INVALID_HANDLE_VALUE) {
        const DWORD Error = GetLastError();
        return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND ? TReadFileOutcome::Missing
                                                                              : Unreadable(Error, Reason);
    }

    LARGE_INTEGER Size{};
    if (!GetFileSizeEx(File.Get(), &Size))
        return Unreadable(GetLastError(), Reason);
    // Positions in the loaded text are 32-bit, the end position one past the last byte included.
    if (Size.QuadPart < 0 || Size.QuadPart > INT32_MAX - 1)
        return Unreadable(ERROR_FILE_TOO_LARGE, Reason);

    std::string Buffer(static_cast<std::size_t>(Size.QuadPart), '\0');
    std::size_t Done = 0;
    while (Done < Buffer.size()) {
        DWORD Got = 0;
        // The size limit above keeps this within a DWORD.
        const auto Wanted = static_cast<DWORD>(Buffer.size() - Done);
        if (!ReadFile(File.Get(), Buffer.data() + Done, Wanted, &Got, nullptr))
            return Unreadable(GetLastError(), Reason);
        if (Got == 0)
            break;
        Done += Got;
    }
    // A file that shrank while being read keeps what was there.
    Buffer.resize(Done);
    Data = std::move(Buffer);
    return TReadFileOutcome::Read;
}

std::string ExecutablePath() {
    std::wstring Buffer(MAX_PATH, L'\0');
    // Long paths can reach 32767 characters; past that the buffer stops growing.
    while (Buffer.size() <= 65536) {
        const DWORD Length = GetModuleFileNameW(nullptr, Buffer.data(), static_cast<DWORD>(Buffer.size()));
        if (Length == 0)
            return {};
        // A length equal to the buffer's size means the path was cut, and a larger buffer is
        // tried: 260, 520 and so on up to 33280 characters. A smaller length is the whole path
        // without its terminating null.
        if (Length < Buffer.size()) {
            Buffer.resize(Length);
            return Utf16ToUtf8(Buffer);
        }
        Buffer.resize(Buffer.size() * 2);
    }
    return {};
}
