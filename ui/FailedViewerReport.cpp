#include "ui/FailedViewerReport.h"

#include "platform/ProcessStart.h"
#include "ui/BackgroundWork.h"
#include "ui/UserMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The report that is alive, if any, and the texts waiting for it. The watching thread adds a text and
// posts a bare event under the lock; the report takes the texts under the same lock, so the texts
// pass between the threads through this mutex alone, and the report clears the target under it
// before it goes, so nothing is ever posted to a deleted object.
std::mutex GTargetMutex;
TFailedViewerReport* GTarget = nullptr;
std::vector<std::string> GPending;

const auto ReportEvent = static_cast<QEvent::Type>(QEvent::User + 1);

} // namespace

TFailedViewerReport::TFailedViewerReport(QObject* Parent) : QObject(Parent) {
    {
        const std::lock_guard Lock(GTargetMutex);
        GTarget = this;
    }
    FailedProcessSink() = [](const std::string& Text) {
        const std::lock_guard Lock(GTargetMutex);
        if (GTarget != nullptr) {
            GPending.push_back(Text);
            QCoreApplication::postEvent(GTarget, new QEvent(ReportEvent));
        }
    };
}

TFailedViewerReport::~TFailedViewerReport() {
    const std::lock_guard Lock(GTargetMutex);
    if (GTarget == this) {
        GTarget = nullptr;
        GPending.clear();
    }
}

void TFailedViewerReport::customEvent(QEvent* Event) {
    std::vector<std::string> Texts;
    {
        // Under the lock: the event itself was made on the watching thread.
        const std::lock_guard Lock(GTargetMutex);
        if (Event->type() != ReportEvent) {
            return;
        }
        Texts.swap(GPending);
    }
    for (std::string& Text : Texts) {
        RunWhenNoBackgroundWork([Text = std::move(Text)] { UserMessages::ShowErrorReport(Text); });
    }
}
