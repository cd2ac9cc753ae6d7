#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What screen readers find for the program's one-line text fields (the "%" field, a limits editor
// cell being typed): Qt's role, name, states, text, caret and selection, with the text's attributes
// told as one run over the whole text. Qt 6.4 tells them as empty runs at each offset, and Orca,
// which builds the line it speaks from the runs, then left the last character out ("8" for "85"). A
// factory for QAccessible::installFactory: the interface of a line edit, null for anything else.
QAccessibleInterface* AccessibleLineEditFactory(const QString& ClassName, QObject* Object);
