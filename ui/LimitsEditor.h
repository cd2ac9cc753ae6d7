#pragma once

#include <QTableWidget>

// The limits editor: reagent names on the left (read only), limits on the right. Tab and Shift+Tab
// go from limit to limit, skipping the names, and on to the neighbouring controls at either end; so
// does Tab while a limit is being typed, which keeps what was typed. Entering by Tab lands on the
// first limit, by Shift+Tab on the last. Enter while a limit is being typed puts it in at once and
// says so, before any input that came after it is handled.
class TLimitsEditor final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLimitsEditor)

public:
    explicit TLimitsEditor(QWidget* Parent = nullptr);
    ~TLimitsEditor() override;

    static constexpr int LimitColumn = 1;

signals:
    // Enter ended the typing of a limit, which is now in the editor.
    void LimitEntered();

protected slots:
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

protected:
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    void focusInEvent(QFocusEvent* Event) override;
};
