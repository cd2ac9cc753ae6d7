#include "ui/RowToolTips.h"

#include "ui/PlainText.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QStringList>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int ReadableLetters = 60;
// Between the row and its tooltip, so the row's edge stays in view.
constexpr int RowGap = 2;

// The label Qt shows tooltips in. Qt places it from the pointer and offers no other placement; the
// label is a widget of its own, found by the object name Qt gives it, and moved after Qt placed it.
QWidget* ShownToolTipLabel() {
    for (QWidget* Widget : QApplication::topLevelWidgets()) {
        if (Widget->isVisible() && Widget->objectName() == QLatin1String("qtooltip_label")) {
            return Widget;
        }
    }
    return nullptr;
}

class TRowToolTips final : public QObject {
public:
    explicit TRowToolTips(QTableView& View) : QObject(&View), FView(View), FViewport(View.viewport()) {
        FViewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // The event's type first: the viewport's last events come while the view is being destroyed.
        if (Event->type() != QEvent::ToolTip || Watched != FViewport) {
            return QObject::eventFilter(Watched, Event);
        }
        const auto& Help = static_cast<const QHelpEvent&>(*Event);
        const QModelIndex Index = FView.indexAt(Help.pos());
        const QString Text = Index.isValid() ? Index.data(Qt::ToolTipRole).toString() : QString();
        if (Text.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        const QRect Cell = FView.visualRect(Index);
        QToolTip::showText(Help.globalPos(), Text, FView.viewport(), Cell);
        QWidget* Label = ShownToolTipLabel();
        if (Label == nullptr) {
            return true;
        }
        QWidget& Viewport = *FView.viewport();
        const QRect Row(Viewport.mapToGlobal(QPoint(0, Cell.top())), QSize(Viewport.width(), Cell.height()));
        const QScreen* Screen = Viewport.screen();
        const QRect Room = Screen != nullptr ? Screen->availableGeometry() : QRect();
        int Top = Row.bottom() + 1 + RowGap;
        if (Room.isValid() && Top + Label->height() > Room.bottom() + 1) {
            Top = Row.top() - RowGap - Label->height();
        }
        int Left = Label->x();
        if (Room.isValid()) {
            Left = std::max(Room.left(), std::min(Left, Room.right() + 1 - Label->width()));
        }
        Label->move(Left, Top);
        return true;
    }

private:
    QTableView& FView;
    QWidget* const FViewport;
};

} // namespace

QString WrappedText(const QString& Text, const QFontMetrics& Metrics, int Width) {
    QStringList Lines;
    for (const QString& Paragraph : Text.split(QLatin1Char('\n'))) {
        QString Line;
        for (const QString& Word : Paragraph.split(QLatin1Char(' '))) {
            const QString Longer = Line.isEmpty() ? Word : Line + QLatin1Char(' ') + Word;
            if (!Line.isEmpty() && Metrics.horizontalAdvance(Longer) > Width) {
                Lines.push_back(Line);
                Line = Word;
            } else {
                Line = Longer;
            }
        }
        Lines.push_back(Line);
    }
    return Lines.join(QLatin1Char('\n'));
}

int ReadableToolTipWidth() {
    return QFontMetrics(QToolTip::font()).averageCharWidth() * ReadableLetters;
}

QString ToolTipOfNotes(const std::string& Notes) {
    return PlainTextForQt(
        WrappedText(QString::fromStdString(Notes), QFontMetrics(QToolTip::font()), ReadableToolTipWidth()));
}

void ShowToolTipsBesideTheirRow(QTableView& View) {
    new TRowToolTips(View);
}
