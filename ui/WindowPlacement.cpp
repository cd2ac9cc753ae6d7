/*
 * Centres the window's outer frame in the screen's available area, or leaves it unmoved without a
 * screen.
 */
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget& Window) {
    const QScreen* Screen = Window.screen();
    if (Screen == nullptr) {
        return;
    }
    QRect Frame = Window.frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    Window.move(Frame.topLeft());
}
