#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

const char PathDelim = '/';

namespace {

// A path with a NUL byte would be cut short by the system and could name another file.
bool HasNul(const std::string& Path) {
    return Path.find('\0') != std::string::npos;
}

bool StatPath(const std::string& Path, struct stat& Info) {
    return !Path.empty() && !HasNul(Path) && stat(Path.c_str(), &Info) == 0;
}

class TFileDescriptor final {
public:
    explicit TFileDescriptor(int Fd) : FFd(Fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0)
            close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

TReadFileOutcome Unreadable(int Error, std::string* Reason) {
    if (Reason != nullptr)
        *Reason = std::generic_category().message(Error);
    return TReadFileOutcome::Unreadable;
}

} // namespace

bool FileExists(const std::string& Path) {
    struct stat Info {};
    return StatPath(Path, Info) && !S_ISDIR(Info.st_mode);
}

bool DirectoryExists(const std::string& Path) {
    struct stat Info {};
    return StatPath(Path, Info) && S_ISDIR(Info.st_mode);
}

TReadFileOutcome ReadWholeFile(const std::string& Path, std::string& Data, std::string* Reason) {
    Data.clear();
    if (Path.empty() || HasNul(Path))
        return TReadFileOutcome::Missing;

    // O_NONBLOCK keeps a FIFO from stalling the open; it changes nothing for a regular file.
    const TFileDescriptor File(open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (File.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? TReadFileOutcome::Missing : Unreadable(errno, Reason);

    struct stat Info {};
    if (fstat(File.Get(), &Info) != 0)
        return Unreadable(errno, Reason);
    if (S_ISDIR(Info.st_mode))
        return TReadFileOutcome::Missing;
    // Positions in the loaded text are 32-bit, the end position one past the last byte included.
    if (Info.st_size < 0 || Info.st_size > INT32_MAX - 1)
        return Unreadable(EFBIG, Reason);

    std::string Buffer(static_cast<std::size_t>(Info.st_size), '\0');
    std::size_t Done = 0;
    while (Done < Buffer.size()) {
        const ssize_t Got = read(File.Get(), Buffer.data() + Done, Buffer.size() - Done);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            return Unreadable(errno, Reason);
        }
        if (Got == 0)
            break;
        Done += static_cast<std::size_t>(Got);
    }
    // A file that shrank while being read keeps what was there.
    Buffer.resize(Done);
    Data = std::move(Buffer);
    return TReadFileOutcome::Read;
}

std::string ExecutablePath() {
    std::vector<char> Buffer(256);
    for (;;) {
        const ssize_t Length = readlink("/proc/self/exe", Buffer.data(), Buffer.size());
        if (Length < 0)
            return {};
        if (static_cast<std::size_t>(Length) < Buffer.size())
            return std::string(Buffer.data(), static_cast<std::size_t>(Length));
        Buffer.resize(Buffer.size() * 2);
    }
}
