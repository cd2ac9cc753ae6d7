#include "cli/Output.h"

#include "cli/Commands.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

const char* const TsvEscapesHelp = "обратная косая черта, табуляция, возврат каретки и перевод строки "
                                   "пишутся в полях как \\\\, \\t, \\r и \\n";

const char* const NumbersHelp = "Дробные числа в тексте пишутся с запятой, как в config.ini (72,5), в tsv и "
                                "json — с точкой.";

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

// The system's own text for an error is English whatever the user reads: the failures a write meets
// are said here, the rare others by their number.
std::string WriteErrorReason(int Error) {
    switch (Error) {
    case 0:
        return {};
    case ENOSPC:
        return ": нет места на диске";
    case EFBIG:
        return ": файл слишком велик";
    case EIO:
        return ": ошибка ввода-вывода";
    case EBADF:
        return ": стандартный вывод закрыт";
    case EACCES:
    case EPERM:
        return ": нет доступа";
    default:
        return ": ошибка " + std::to_string(Error);
    }
}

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
    // The reason is taken from the first flush that fails: the second finds nothing left to write.
    errno = 0;
    std::cout.flush();
    int Error = errno;
    errno = 0;
    const bool Flushed = std::fflush(stdout) == 0;
    if (std::cout && Flushed && std::ferror(stdout) == 0)
        return Status;
    if (Error == 0)
        Error = errno;
    std::cerr << "quillforge-cli: не удалось записать вывод" << WriteErrorReason(Error) << '\n';
    return ExitRejected;
}
