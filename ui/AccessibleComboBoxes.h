#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What screen readers on Linux find for the program's drop-down lists. Qt 6.4 tells Orca neither the
// chosen entry (its list has no selection interface over AT-SPI and the box no text) nor a change of
// it (a change of the box's name, which Orca leaves unsaid for a drop-down list). Here the box has its
// entry as its text, which Orca says as its value, and its entries as children: when Up or Down (or
// a letter) chooses another one while the box has the focus, that entry takes the focus for the
// reader, who says it and where it stands ("2 из 2"). When the list opens, its current entry is told
// too. Qt's name stays the chosen entry, its label the "labelled by" relation. A factory for
// QAccessible::installFactory: the interface of a drop-down list, null for anything else; on Windows
// null for everything, where UI Automation reads Qt's own value of the box.
QAccessibleInterface* AccessibleComboBoxFactory(const QString& ClassName, QObject* Object);
