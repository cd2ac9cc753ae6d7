#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The frame of a window before the window manager has framed it: an X11 window learns its frame only
// once it is on the screen, too late for its first size. A title bar and borders as Windows 10 and the
// common Linux desktops draw them at any scale, in the window's own pixels.
constexpr QMargins UnframedEstimate(8, 32, 8, 8);

} // namespace

void CentreOnScreen(QWidget& Window) {
    const QScreen* Screen = Window.screen();
    if (Screen == nullptr) {
        return;
    }
    QRect Frame = Window.frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    Window.move(Frame.topLeft());
}

QSize FirstWindowSize(QSize Designed, QSize Minimum, QMargins Frame, QSize WorkArea) {
    const QSize Room = WorkArea.shrunkBy(Frame);
    return Designed.boundedTo(Room).expandedTo(Minimum);
}

void PlaceFirstTime(QWidget& Window, QSize Designed) {
    const QScreen* Screen = Window.screen();
    if (Screen == nullptr) {
        return;
    }
    const QRect Outer = Window.frameGeometry();
    const QRect Inner = Window.geometry();
    QMargins Frame(Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
                   Outer.bottom() - Inner.bottom());
    if (Frame.isNull()) {
        Frame = UnframedEstimate;
    }
    Window.resize(FirstWindowSize(Designed, Window.minimumSize(), Frame, Screen->availableGeometry().size()));
    CentreOnScreen(Window);
}
