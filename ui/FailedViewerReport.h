#pragma once

#include <QObject>

// While it lives, a viewer of a document that fails after it started is reported through the
// general error report, like one that could not be started. The report comes from the thread that
// watched the viewer and is shown on this object's thread, after any background work has returned.
class TFailedViewerReport final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFailedViewerReport)

public:
    explicit TFailedViewerReport(QObject* Parent = nullptr);
    ~TFailedViewerReport() override;

private:
    // Shows the texts waiting, queued by the watching thread.
    Q_INVOKABLE void ShowPending();
};
