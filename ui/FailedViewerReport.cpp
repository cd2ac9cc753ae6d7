#include "ui/FailedViewerReport.h"

#include "platform/ProcessStart.h"
#include "ui/BackgroundWork.h"
#include "ui/UserMessages.h"

#include <QMetaObject>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The report that is alive, if any, and the texts waiting for it. The watching thread adds a text and
// queues a call of the report under the lock; the report takes the texts under the same lock, so the
// texts pass between the threads through this mutex alone, and the report clears the target under it
// before it goes, so nothing is ever queued to a deleted object. The call is queued by name, so its
// event is made inside Qt: an event the program made on the watching thread would be read on the
// window's thread by every application event filter before it reached the report, ordered only by
// Qt's own locks.
std::mutex GTargetMutex;
TFailedViewerReport* GTarget = nullptr;
std::vector<std::string> GPending;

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
            QMetaObject::invokeMethod(GTarget, "ShowPending", Qt::QueuedConnection);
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

void TFailedViewerReport::ShowPending() {
    std::vector<std::string> Texts;
    {
        const std::lock_guard Lock(GTargetMutex);
        Texts.swap(GPending);
    }
    for (std::string& Text : Texts) {
        RunWhenNoBackgroundWork([Text = std::move(Text)] { UserMessages::ShowErrorReport(Text); });
    }
}
