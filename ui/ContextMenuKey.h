#pragma once

class QObject;

// Shift+F10 opens the context menu of the widget that has the keyboard focus, as the Menu key does:
// many laptops have no Menu key, and Windows has long given Shift+F10 the same meaning. The menu
// opens where the keyboard is (an item view's current cell), not where the pointer happens to be.
// The Menu key's own menu goes there too: Qt on X11 places it off by the view's header and frame.
// Installed once on the application; Owner ends it.
void OpenContextMenusWithShiftF10(QObject& Owner);
