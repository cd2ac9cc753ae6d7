#pragma once

class QAbstractScrollArea;

// Shows Area's actions as its context menu, in one menu that lives as long as Area does. Qt's own
// actions menu is made for each opening and deleted as it closes; a key the accessibility bridge
// still holds for it then (it keeps each key until a screen reader has seen it) is dropped by Qt
// without being freed. A kept menu is still there to take such a key.
void ShowActionsInAKeptMenu(QAbstractScrollArea& Area);
