#include "ui/ContextMenuKey.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Sends Focus the context menu event a keyboard asks for, at its text cursor or current item.
void SendKeyboardContextMenu(QWidget& Focus) {
    QRect Cursor = Focus.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    auto* Area = qobject_cast<QAbstractScrollArea*>(&Focus);
    QWidget& Surface = Area != nullptr ? *Area->viewport() : Focus;
    // No current item (an empty table): the middle of what is shown.
    if (!Cursor.isValid() || !Surface.rect().intersects(Cursor)) {
        Cursor = Surface.rect();
    }
    // An item view's items are placed in its viewport, below its header: the position is the
    // viewport's, as a mouse's would be.
    const QPoint Pos = Cursor.center();
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, Pos, Surface.mapToGlobal(Pos));
    QCoreApplication::sendEvent(&Focus, &Event);
}

class TContextMenuKey final : public QObject {
public:
    explicit TContextMenuKey(QObject& Owner) : QObject(&Owner) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // An event reaches the filter once per receiver on its way up: only the focus widget's counts.
        QWidget* Focus = QApplication::focusWidget();
        if (Focus == nullptr || Watched != Focus || FSending) {
            return false;
        }
        if (Event->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<QKeyEvent*>(Event);
            if (Key->key() != Qt::Key_F10 || Key->modifiers() != Qt::ShiftModifier) {
                return false;
            }
            if (!Key->isAutoRepeat()) {
                Send(*Focus);
            }
            return true;
        }
        // The Menu key, placed again where the keyboard is.
        if (Event->type() == QEvent::ContextMenu && Event->spontaneous() &&
            static_cast<QContextMenuEvent*>(Event)->reason() == QContextMenuEvent::Keyboard &&
            qobject_cast<QAbstractScrollArea*>(Focus) != nullptr) {
            Send(*Focus);
            return true;
        }
        return false;
    }

private:
    void Send(QWidget& Focus) {
        FSending = true;
        SendKeyboardContextMenu(Focus);
        FSending = false;
    }

    // The menu runs its own event loop inside the send: what arrives meanwhile is left to it.
    bool FSending = false;
};

} // namespace

void OpenContextMenusWithShiftF10(QObject& Owner) {
    qApp->installEventFilter(new TContextMenuKey(Owner));
}
