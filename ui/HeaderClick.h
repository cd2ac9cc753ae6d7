#pragma once

#include <functional>

class QHeaderView;
class QTableView;

// What a click on section Section of Header does (its sectionClicked), for the ways in without a
// mouse: a screen reader's press on a column header and the keyboard. Run from the event loop, as a
// screen reader's call must return before the work it starts shows its progress; refused, as a click
// is, while background work runs, and when the header takes no clicks. Then runs once the click has
// been handled, its work done.
void ClickHeaderSectionLater(QHeaderView& Header, int Section, std::function<void()> Then = {});

// The grid's context menu (the Menu key, Shift+F10) offers "Упорядочить по этому столбцу": a click on
// the header of the current cell's column; and "Упорядочить по", a submenu of every column by its
// title, the one the list is ordered by checked and its direction named, each a click on that
// column's header. The new rows take the current cell to the first row, in the sorted column: the
// player goes on from the top of the new order. Grid's model is a TResultsTableModel.
void OfferSortingFromTheContextMenu(QTableView& Grid);
