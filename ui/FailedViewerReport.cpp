#include "ui/FailedViewerReport.h"

#include "platform/ProcessStart.h"
#include "ui/UserMessages.h"

#include <mutex>
#include <string>

namespace {

// The report that is alive, if any: the watching thread posts to it under the lock, and the report
// clears it under the same lock before it goes, so nothing is ever posted to a deleted object.
std::mutex GTargetMutex;
TFailedViewerReport* GTarget = nullptr;

} // namespace

TFailedViewerReport::TFailedViewerReport(QObject* Parent) : QObject(Parent) {
    {
        const std::lock_guard Lock(GTargetMutex);
        GTarget = this;
    }
    FailedProcessSink() = [](const std::string& Text) {
        const std::lock_guard Lock(GTargetMutex);
        if (GTarget != nullptr) {
            QMetaObject::invokeMethod(
                GTarget, [Text] { UserMessages::ShowErrorReport(Text); }, Qt::QueuedConnection);
        }
    };
}

TFailedViewerReport::~TFailedViewerReport() {
    const std::lock_guard Lock(GTargetMutex);
    if (GTarget == this) {
        GTarget = nullptr;
    }
}
