#pragma once

#include <QTableView>

class TFrozenColumns;

// The results grid: a table whose first columns ("Количество", "Стоимость", "Потери %") stay in view
// while the reagents' columns scroll sideways. They are drawn by a second view laid over the grid's
// left edge, on the same rows, selection and current cell; the grid itself keeps every column, the
// keyboard focus, the actions, the context menu and what screen readers are told, so that the two
// work as one table. Moving to a frozen column scrolls only the rows; moving to another scrolls it
// clear of the frozen part.
class TResultsGrid final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TResultsGrid)

public:
    explicit TResultsGrid(QWidget* Parent = nullptr);
    ~TResultsGrid() override;

    void setModel(QAbstractItemModel* Model) override;
    void setSelectionModel(QItemSelectionModel* Selection) override;
    void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;

    // The view that draws the frozen columns (tests).
    QTableView& FrozenPart() const;
    // How many columns stay in view, and the width they take.
    int FrozenColumnCount() const;
    int FrozenWidth() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void updateGeometries() override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    // The frozen part as the grid is now: its columns' widths, the row height, its place and size.
    void FollowTheGrid();

    TFrozenColumns* const FFrozen;
};
