#pragma once

#include <Qt>

class QAccessibleInterface;
class QObject;
class QString;
class QTableView;

// What screen readers (AT-SPI on Linux, UI Automation on Windows, both through Qt's accessibility tree)
// find in the program's tables: Qt's own cells and headers, laid out as Qt lays them out, and two
// things Qt 6.4 leaves out. A column header that takes clicks has the press action, which does what a
// click does; a cell that the keyboard can edit has an editable text, which puts a text in as typing
// it does. A factory for QAccessible::installFactory: the interface of a table view, null for
// anything else.
QAccessibleInterface* AccessibleTableFactory(const QString& ClassName, QObject* Object);

// What a model may give a reader beside a cell's own description: a note on the cell alone, and a
// note on its whole row (why a variant is non-optimal). A view that reads rows with their column
// names (below) says the row's note once, as the row is entered, instead of with every cell's
// description: a reader speaks the description of each cell the arrows reach.
constexpr int AccessibleCellNoteRole = Qt::UserRole + 0x0A11;
constexpr int AccessibleRowNoteRole = Qt::UserRole + 0x0A12;

// Makes a reader say the current cell whenever the table takes the focus (Tab, Shift+Tab, a closed
// editor or menu): Qt says only the table then, and the first arrow would move on unheard. With
// ColumnNames, a cell's text (which Orca reads where it has one) names its column, but for the cell
// the arrows reached within the row, whose column the reader says itself; a row entered from
// another (or from outside) ends with its note. Call once the view has its model.
void SayTheCurrentCellOnEntry(QTableView& View, bool ColumnNames);
