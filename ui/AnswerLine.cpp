#include "ui/AnswerLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// How long after the work a reader is given to say where the focus came back to.
constexpr int AnnouncementDelayMs = 400;

class TAccessibleAnswerLine final : public QAccessibleWidget {
public:
    explicit TAccessibleAnswerLine(TAnswerLine* Line) : QAccessibleWidget(Line, QAccessible::Notification) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const TAnswerLine*>(widget())->Spoken();
        }
        return QAccessibleWidget::text(Kind);
    }
};

} // namespace

TAnswerLine::TAnswerLine(QWidget* Parent) : QLabel(Parent) {
    setObjectName(QStringLiteral("AnswerLab"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(4, 2, 4, 2);
    // One line even when empty: the page does not jump when the first answer comes.
    setMinimumHeight(fontMetrics().lineSpacing() + 4);
    FAnnouncement.setSingleShot(true);
    FAnnouncement.setInterval(AnnouncementDelayMs);
    connect(&FAnnouncement, &QTimer::timeout, this, &TAnswerLine::AnnounceNow);
}

TAnswerLine::~TAnswerLine() = default;

void TAnswerLine::Announce(const QString& Lead) {
    FLead = Lead;
    FAnnouncement.start();
}

QString TAnswerLine::Spoken() const {
    return FLead.isEmpty() || text().isEmpty() ? text() : FLead + QLatin1Char(' ') + text();
}

void TAnswerLine::AnnounceNow() {
    if (!isVisible() || text().isEmpty()) {
        return;
    }
    // Hidden and shown again before anything is painted: nothing moves on screen.
    hide();
    show();
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent Event(this, Spoken());
    QAccessible::updateAccessibility(&Event);
#endif
}

QAccessibleInterface* AccessibleAnswerLineFactory(const QString&, QObject* Object) {
    auto* Line = qobject_cast<TAnswerLine*>(Object);
    return Line != nullptr ? new TAccessibleAnswerLine(Line) : nullptr;
}
