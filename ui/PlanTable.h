#pragma once

#include <QTableWidget>

class QKeyEvent;

// A table of the plan page: its crafts or its stock. Tab leaves it for the next control, as the
// results grid does, the arrows go through its cells, and Enter calculates the plan: Enter on a cell,
// and Enter that ends the typing of one, which puts the text in first.
class TPlanTable final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPlanTable)

public:
    explicit TPlanTable(QWidget* Parent = nullptr);
    ~TPlanTable() override;

signals:
    void Entered();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
};
