#pragma once

#include "support/MessageSink.h"

#include <memory>
#include <string>

class QMessageBox;

// Every message box the program shows goes through one of these sinks, so tests can replace them
// with recorders and never block on a modal dialog.
namespace UserMessages {

// A problem the configuration loader found: a modal box captioned "Ошибка" with the error icon.
TMessageSink& LoaderErrorSink();
// An error that left an event handler; the program goes on after the user has read it.
TMessageSink& ErrorReportSink();
// Why config.ini could not be read again: every problem of the file, a line each, in one modal
// dialog that scrolls.
TMessageSink& ReloadProblemsSink();

void ShowLoaderError(const std::string& Text);
void ShowErrorReport(const std::string& Text);
void ShowReloadProblems(const std::string& Text);

// The modal box both sinks show: caption "Ошибка", the error icon, an OK button, Text as plain text.
std::unique_ptr<QMessageBox> MakeErrorBox(const std::string& Text);

} // namespace UserMessages
