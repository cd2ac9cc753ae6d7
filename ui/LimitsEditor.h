#pragma once

#include <QTableWidget>

// The limits editor: reagent names on the left (read only), then per reagent its limit and the units
// the player already has in stock. Tab and Shift+Tab go through the limits and stocks in reading
// order (a row's limit, its stock, the next row's limit), skipping the names, and on to the
// neighbouring controls at either end; so does Tab while a cell is being typed, which keeps what was
// typed. Entering by Tab lands on the first limit, by Shift+Tab on the last stock. Enter while a cell
// is being typed puts it in at once and says so, before any input that came after it is handled.
class TLimitsEditor final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLimitsEditor)

public:
    explicit TLimitsEditor(QWidget* Parent = nullptr);
    ~TLimitsEditor() override;

    static constexpr int NameColumn = 0;
    static constexpr int LimitColumn = 1;
    static constexpr int StockColumn = 2;

signals:
    // Enter ended the typing of a limit or a stock, which is now in the editor.
    void LimitEntered();

protected slots:
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

protected:
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    void focusInEvent(QFocusEvent* Event) override;
};
