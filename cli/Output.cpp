#include "cli/Output.h"

#include "cli/Commands.h"
#include "platform/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

const char* const TsvEscapesHelp = "обратная косая черта, табуляция, возврат каретки и перевод строки "
                                   "пишутся в полях как \\\\, \\t, \\r и \\n";

const char* const NumbersHelp = "Дробные числа в тексте пишутся с запятой, как в config.ini (72,5), в tsv и "
                                "json — с точкой.";

const char* const ClosedOutputHelp =
    "Если читатель вывода уходит раньше его конца (quillforge-cli ... | head), программа молча завершается "
    "с кодом 141, как и другие программы командной строки.";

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

// Whether a write to standard output has failed, and the reason the first failure gave (0 when it
// gave none): later calls may change errno before the report at the end.
bool OutputLost = false;
int FirstWriteError = 0;

// Called right after a write or flush that failed, while errno still holds its reason.
void NoteWriteFailure(int Error) {
    if (WriteFailedOnClosedPipe(Error))
        EndOnClosedOutput();
    if (!OutputLost)
        FirstWriteError = Error;
    OutputLost = true;
}

} // namespace

// Nothing is reserved up front: 128 KiB, which the C library maps and unmaps, cost a short output more
// than its writing. A long output's text grows once to the size it needs and keeps it across flushes.
TOutputBuffer::TOutputBuffer(std::ostream& Stream) : FStream(Stream) {}

TOutputBuffer::~TOutputBuffer() {
    Flush();
}

void TOutputBuffer::EndLine() {
    FText += '\n';
    if (FText.size() >= FlushSize)
        Flush();
}

void TOutputBuffer::Flush() {
    errno = 0;
    FStream.write(FText.data(), static_cast<std::streamsize>(FText.size()));
    if (!FStream)
        NoteWriteFailure(errno);
    FText.clear();
}

void TOutputBuffer::Write(std::string_view Lines) {
    Flush();
    if (Lines.empty())
        return;
    errno = 0;
    FStream.write(Lines.data(), static_cast<std::streamsize>(Lines.size()));
    if (!FStream)
        NoteWriteFailure(errno);
}

void WriteStandardOutput(std::string_view Text) {
    TOutputBuffer Out(std::cout);
    Out.Text() = Text;
}

int FinishStandardOutput(int Status) {
    // Short output waits in the C library's buffer until here.
    errno = 0;
    std::cout.flush();
    if (!std::cout)
        NoteWriteFailure(errno);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        NoteWriteFailure(errno);
    if (!OutputLost)
        return Status;
    std::cerr << "quillforge-cli: не удалось записать вывод" << WriteErrorReason(FirstWriteError) << '\n';
    return ExitRejected;
}

void EndOnClosedOutput() {
    // Nothing of the program's own needs tidying up: what it holds is memory, and what it writes can
    // no longer be delivered.
    std::exit(ExitClosedOutput);
}
