#include "cli/Output.h"

#include "cli/Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

const char* const TsvEscapesHelp =
    "fields escape a backslash, a tab, a carriage return and a line feed as \\\\, \\t, \\r and \\n";

void AppendTsvField(std::string& Out, std::string_view Field) {
    for (const char C : Field) {
        switch (C) {
        case '\\':
            Out += "\\\\";
            break;
        case '\t':
            Out += "\\t";
            break;
        case '\r':
            Out += "\\r";
            break;
        case '\n':
            Out += "\\n";
            break;
        default:
            Out += C;
        }
    }
}

namespace {

constexpr std::size_t FlushSize = std::size_t{1} << 16;

} // namespace

TOutputBuffer::TOutputBuffer(std::ostream& Stream) : FStream(Stream) {
    FText.reserve(2 * FlushSize);
}

TOutputBuffer::~TOutputBuffer() {
    Flush();
}

void TOutputBuffer::EndLine() {
    FText += '\n';
    if (FText.size() >= FlushSize)
        Flush();
}

void TOutputBuffer::Flush() {
    FStream.write(FText.data(), static_cast<std::streamsize>(FText.size()));
    FText.clear();
}

std::size_t DisplayWidth(std::string_view Text) {
    std::size_t Width = 0;
    for (const char C : Text)
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80)
            ++Width;
    return Width;
}

int FinishStandardOutput(int Status) {
    std::cout.flush();
    errno = 0;
    const bool Flushed = std::fflush(stdout) == 0;
    if (std::cout && Flushed && std::ferror(stdout) == 0)
        return Status;
    const int Error = errno;
    std::cerr << "quillforge-cli: cannot write the output"
              << (Error != 0 ? std::string(": ") + std::strerror(Error) : std::string()) << '\n';
    return ExitRejected;
}
