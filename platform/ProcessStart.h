#pragma once

#include <functional>
#include <string>

// Starting another program: the viewer of the program's documents.

// Starts Program with Argument as its only argument, as an independent process: nothing waits for
// it and no handle of it is kept, so it may outlive this program. Program is looked up as the
// system does for a bare name (PATH). A failure throws std::runtime_error
// "Не удалось запустить <command line>: код ошибки <system error code>".
void StartDetachedProcess(const std::string& Program, const std::string& Argument);

// Where a started process that then ends in failure is reported, on a thread of its own, with the
// text "Не удалось открыть <command line>: код завершения <exit status>", or, when the desktop's
// opener of files found no program for the document, a text that says so and where the file is. A
// process can fail after it started: the desktop's opener of files exits with failure when no
// program takes the document, or when the document is missing. Only where the system tells of a
// detached process's end (not on Windows, where no handle of it is kept). Empty: nobody is told.
using TFailedProcessSink = std::function<void(const std::string& Text)>;
TFailedProcessSink& FailedProcessSink();

// Text in double quotes as one argument of a Windows command line: what CommandLineToArgvW and the
// C runtime give back for it is Text, whatever blanks, quotes and backslashes it holds.
std::string QuotedCommandLineArgument(const std::string& Text);

// Program and Argument as one command line, the argument always in double quotes and the program
// in quotes when it holds a blank. The quoting is the one Windows programs parse their command line
// with, so a path with blanks stays one argument.
std::string CommandLineText(const std::string& Program, const std::string& Argument);

// The program that shows a plain-text document: "notepad.exe" on Windows, the desktop's own opener
// of files ("xdg-open") elsewhere.
extern const char* const DocumentViewer;

// Starts the viewer Program on Document, unless Document is no file: then it throws
// std::runtime_error "Не удалось открыть <command line>: файл не найден", on every system alike,
// instead of leaving a missing document to a viewer that may say nothing of it.
void StartDocumentViewer(const std::string& Program, const std::string& Document);

// Receives every request to show a document; StartDocumentViewer unless a test put a recorder here.
using TDocumentStarter = std::function<void(const std::string& Program, const std::string& Document)>;
TDocumentStarter& DocumentStarter();

// Shows the document FileName of the directory Dir (which ends with the path delimiter).
void OpenDocument(const std::string& Dir, const std::string& FileName);
