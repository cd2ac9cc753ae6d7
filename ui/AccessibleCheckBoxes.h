#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What screen readers find for the program's check boxes: Qt's role, name, states and actions, with
// one difference. Qt's accessible toggle flips a box inside the reader's call, so the box's handler,
// and any work it starts, would run before the reader hears back (a reader gives up on a call after
// a moment). Here the toggle and the press return at once and click the box from the event loop, as
// a button's press does; while background work runs both are refused, as a click is. A factory for
// QAccessible::installFactory: the interface of a check box, null for anything else.
QAccessibleInterface* AccessibleCheckBoxFactory(const QString& ClassName, QObject* Object);
