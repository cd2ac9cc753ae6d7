#pragma once

#include <QString>

class QWidget;

// What a screen reader says of the main window's controls where their labels do not say enough (or
// are not tied to them): a Russian name and a description, by object name. Labels, buttons and the
// check box keep the names their texts give.
void NameControlsForScreenReaders(QWidget& Window);

// The description of a limit cell of the limits editor, for the reagent named Reagent.
QString LimitCellDescription(const QString& Reagent);
// The description of a stock cell of the limits editor, for the reagent named Reagent.
QString StockCellDescription(const QString& Reagent);
// The descriptions of a reagent's % and price cells.
QString PrcntCellDescription(const QString& Reagent);
QString PriceCellDescription(const QString& Reagent);
// The description of a grid column's header: how the list is ordered by it, if it is.
QString HeaderDescription(bool Sorted, bool Descending);
// What a reader hears with the line below the grid when the list has been ordered anew.
QString OrderAnnouncement(const QString& ColumnTitle, bool Descending);
// The descriptions of a plan craft's "%" and limits cells, for the craft titled Craft, and of a
// stock cell of the plan, for the reagent named Reagent.
QString PlanDoneCellDescription(const QString& Craft);
QString PlanLimitsCellDescription(const QString& Craft);
QString PlanStockCellDescription(const QString& Reagent);
