#include "ui/ContextMenuKey.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace {

bool IsShiftF10(const QKeyEvent& Key) {
    return Key.key() == Qt::Key_F10 && Key.modifiers() == Qt::ShiftModifier;
}

// Qt on Windows hands Shift+F10 on to the system's default handling unless a shortcut of the active
// window uses it. Windows makes a context menu request of it; Wine makes the request as the key goes
// down and then, as F10 comes up, enters the menu mode of the window, on a window that is not the
// window manager's (a Wine desktop) the system menu's: that menu, never shown, takes every key until
// Escape, and the context menu just opened takes none. A Shift+F10 shortcut in every window keeps the
// key, its release included, in Qt. It does nothing itself: the focus widget takes the key first (the
// filter accepts the shortcut override), and an open menu ignores it as it ignores other keys.
void KeepShiftF10InQt(QWidget& Window) {
    static const QString Name = QStringLiteral("ShiftF10StaysInQt");
    if (Window.findChild<QShortcut*>(Name, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* Shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &Window);
        Shortcut->setObjectName(Name);
    }
}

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
        if (Event->type() == QEvent::Show && Watched->isWidgetType() &&
            static_cast<QWidget*>(Watched)->isWindow()) {
            KeepShiftF10InQt(*static_cast<QWidget*>(Watched));
            return false;
        }
        // An event reaches the filter once per receiver on its way up: only the focus widget's counts.
        QWidget* Focus = QApplication::focusWidget();
        if (Focus == nullptr || Watched != Focus || FSending) {
            return false;
        }
        if (Event->type() == QEvent::ShortcutOverride && IsShiftF10(*static_cast<QKeyEvent*>(Event))) {
            Event->accept();
            return true;
        }
        if (Event->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<QKeyEvent*>(Event);
            if (!IsShiftF10(*Key)) {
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
