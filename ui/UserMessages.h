#pragma once

#include "support/MessageSink.h"

#include <string>

// Every message box the program shows goes through one of these sinks, so tests can replace them
// with recorders and never block on a modal dialog.
namespace UserMessages {

// A problem the configuration loader found: a modal box captioned "Ошибка" with the error icon.
TMessageSink& LoaderErrorSink();
// An error that left an event handler; the program goes on after the user has read it.
TMessageSink& ErrorReportSink();

void ShowLoaderError(const std::string& Text);
void ShowErrorReport(const std::string& Text);

} // namespace UserMessages
