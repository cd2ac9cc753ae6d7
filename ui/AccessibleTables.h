#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What screen readers (AT-SPI on Linux, UI Automation on Windows, both through Qt's accessibility tree)
// find in the program's tables: Qt's own cells and headers, laid out as Qt lays them out, and two
// things Qt 6.4 leaves out. A column header that takes clicks has the press action, which does what a
// click does; a cell that the keyboard can edit has an editable text, which puts a text in as typing
// it does. A factory for QAccessible::installFactory: the interface of a table view, null for
// anything else.
QAccessibleInterface* AccessibleTableFactory(const QString& ClassName, QObject* Object);
