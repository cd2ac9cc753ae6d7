#include "platform/ProcessStart.h"

#include "platform/FileSystem.h"

#include <stdexcept>

// The rules of CommandLineToArgvW and the C runtime: backslashes are literal except before a
// double quote, where each must be doubled, and the quote itself is escaped with one more.
std::string QuotedCommandLineArgument(const std::string& Text) {
    std::string Result = "\"";
    std::size_t Backslashes = 0;
    for (const char C : Text) {
        if (C == '\\') {
            ++Backslashes;
            continue;
        }
        if (C == '"') {
            Result.append(Backslashes * 2 + 1, '\\');
        } else {
            Result.append(Backslashes, '\\');
        }
        Backslashes = 0;
        Result += C;
    }
    // The closing quote follows: backslashes before it are doubled too.
    Result.append(Backslashes * 2, '\\');
    Result += '"';
    return Result;
}

std::string CommandLineText(const std::string& Program, const std::string& Argument) {
    const bool QuoteProgram = Program.empty() || Program.find_first_of(" \t\"") != std::string::npos;
    return (QuoteProgram ? QuotedCommandLineArgument(Program) : Program) + ' ' +
           QuotedCommandLineArgument(Argument);
}

TFailedProcessSink& FailedProcessSink() {
    static TFailedProcessSink Sink;
    return Sink;
}

void StartDocumentViewer(const std::string& Program, const std::string& Document) {
    if (!FileExists(Document)) {
        throw std::runtime_error("Не удалось открыть " + CommandLineText(Program, Document) +
                                 ": файл не найден");
    }
    StartDetachedProcess(Program, Document);
}

TDocumentStarter& DocumentStarter() {
    static TDocumentStarter Starter = StartDocumentViewer;
    return Starter;
}

void OpenDocument(const std::string& Dir, const std::string& FileName) {
    if (DocumentStarter()) {
        DocumentStarter()(DocumentViewer, Dir + FileName);
    }
}
