#pragma once

class QHeaderView;
class QTableView;

// The results grid's columns: "Количество" at least 75 pixels, "Стоимость" 70, "Потери %" 60 and each
// reagent 120, as they were laid out for a smaller font, and each at least as wide as its title needs
// in bold, as the sorted column shows it, so that no title is cut and sorting moves nothing. The
// reagents share the width the fixed columns leave, anew whenever the grid is filled or resized,
// until the player resizes a column by hand: then the widths stay the player's until the next fill.
// Call once the view has its model.
void FitResultColumns(QTableView& Grid);

// The width the results grid gives a column at the least: its laid-out width or its title's, bold.
int LeastResultColumnWidth(const QHeaderView& Header, int Column);
