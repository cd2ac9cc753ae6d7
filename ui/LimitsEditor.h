#pragma once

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
    // A column the player types in.
    static bool IsInputColumn(int Column) { return Column >= LimitColumn && Column <= PriceColumn; }

    // Asks for a paste down the column from the current cell, as Ctrl+V there does.
    void AskForColumnPaste();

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
};
