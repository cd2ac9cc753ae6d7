#pragma once

#include <QLabel>
#include <QTimer>

class QAccessibleInterface;

// The line below the grid: how many variants the answer holds, or why it has none, and whether the
// inputs on screen are still the answer's. It wraps to as many lines as its text needs, the grid
// giving up the room, so no window width from the first one up cuts it.
//
// A screen reader knows it as a notification (AccessibleAnswerLineFactory) and hears it when Announce
// is called: Qt 6.4 has no announcement of its own. On Linux the line is shown anew, which AT-SPI
// reports and Orca speaks as "notification" and the text; on Windows Qt turns a value change with
// text into UI Automation's notification event, which Narrator and NVDA speak. A reader speaks the
// focus it comes back to when a progress dialog closes, and would cut the line short: it is said a
// moment later.
class TAnswerLine final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAnswerLine)

public:
    explicit TAnswerLine(QWidget* Parent);
    ~TAnswerLine() override;

    // Says the line to a screen reader shortly, as it then reads, after Lead when one is given (what
    // changed that the line does not say); a second call meanwhile says it once, with its own lead.
    void Announce(const QString& Lead = QString());
    // What a reader hears of the line: the lead of the last announcement, then the line.
    QString Spoken() const;

private:
    void AnnounceNow();

    QTimer FAnnouncement;
    QString FLead;
};

// A factory for QAccessible::installFactory: the line's interface (role notification, named by its
// text), null for anything else.
QAccessibleInterface* AccessibleAnswerLineFactory(const QString& ClassName, QObject* Object);
