#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// Puts a top-level window in the middle of the screen it is on.
void CentreOnScreen(QWidget& Window);

// The first size of a window drawn at Designed: as designed where the work area of its screen (the
// screen less the taskbar) has room for it with its Frame, as much as there is otherwise, and never
// below Minimum, which every control needs.
QSize FirstWindowSize(QSize Designed, QSize Minimum, QMargins Frame, QSize WorkArea);

// Gives a top-level window its first size on the screen it is on, then centres it there.
void PlaceFirstTime(QWidget& Window, QSize Designed);
