#pragma once

#include <QSize>
#include <QTableWidget>

// The limits editor: per reagent its name and its % (read only), then its limit, the units the player
// already has in stock and the price of a unit. Tab and Shift+Tab go through the limits, stocks and
// prices in reading order (a row's limit, its stock, its price, the next row's limit), skipping the
// names and percentages, and on to the neighbouring controls at either end; so does Tab while a cell
// is being typed, which keeps what was typed. Entering by Tab lands on the first limit, by Shift+Tab on
// the last price. Enter while a cell is being typed puts it in at once and says so, before any input
// that came after it is handled. Ctrl+V on a limit, stock or price, or while one is typed, with more
// than one line in the clipboard, asks for the lines to go down the column instead of into the cell.
class TLimitsEditor final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLimitsEditor)

public:
    explicit TLimitsEditor(QWidget* Parent = nullptr);
    ~TLimitsEditor() override;

    static constexpr int NameColumn = 0;
    static constexpr int PrcntColumn = 1;
    static constexpr int LimitColumn = 2;
    static constexpr int StockColumn = 3;
    static constexpr int PriceColumn = 4;
    static constexpr int ColumnCount = 5;
    // What a cell takes around its text, and its line editor around what is typed.
    static constexpr int CellTextMargins = 8;
    // A column the player types in.
    static bool IsInputColumn(int Column) { return Column >= LimitColumn && Column <= PriceColumn; }

    // Asks for a paste down the column from the current cell, as Ctrl+V there does.
    void AskForColumnPaste();

    // How wide the names and the prices may be: a name column of Designed pixels where the editor is
    // wide enough, wider for a longer name, as far as it needs, and narrower down to Least in a
    // narrow window; the price keeps PriceLeast and takes whatever is left. The editor is never
    // narrower than these and the other columns' widths as they are now, with a vertical scroll bar.
    void SetColumnRoom(int NameLeast, int NameDesigned, int PriceLeast);

    // As tall as its header and every row, so that a window with room shows the whole recipe.
    QSize sizeHint() const override;

signals:
    // Enter ended the typing of a limit, a stock or a price, which is now in the editor.
    void LimitEntered();
    // Ctrl+V on an input cell: the clipboard's lines go down from Cell.
    void ColumnPasteAsked(const QModelIndex& Cell);

protected slots:
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

protected:
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    void focusInEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;

private:
    // Frame, header and rows.
    int RowsHeight() const;
    // A new recipe or another size: the name column as wide as SetColumnRoom allows, and the editor as
    // tall as its rows.
    void FitToRows();
    void FitNameColumn();

    int FNameLeast = 0;
    int FNameDesigned = 0;
    int FPriceLeast = 0;
};
