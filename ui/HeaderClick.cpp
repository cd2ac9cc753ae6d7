#include "ui/HeaderClick.h"

#include "ui/BackgroundWork.h"
#include "ui/ResultsTableModel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

void ClickHeaderSectionLater(QHeaderView& Header, int Section, std::function<void()> Then) {
    if (BackgroundWorkRunning() || !Header.sectionsClickable() || Section < 0 || Section >= Header.count()) {
        return;
    }
    // The header may have other sections by the time the loop gets here (a new answer was shown).
    QMetaObject::invokeMethod(
        &Header,
        [&Header, Section, Then = std::move(Then)] {
            if (Section >= Header.count()) {
                return;
            }
            // The window's handler does the whole of the click, its work included, before it returns.
            emit Header.sectionClicked(Section);
            if (Then) {
                Then();
            }
        },
        Qt::QueuedConnection);
}

namespace {

// A click on Column's header from the menu; the current cell then goes to the top of that column.
void SortByColumn(QTableView& Grid, int Column) {
    ClickHeaderSectionLater(*Grid.horizontalHeader(), Column, [&Grid, Column] {
        if (!Grid.currentIndex().isValid() && Grid.model()->rowCount() > 0) {
            Grid.setCurrentIndex(Grid.model()->index(0, Column));
        }
    });
}

// Titles come from the configuration: an ampersand in them is a character, not a mnemonic.
QString MenuText(QString Title) {
    return Title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The columns, as the menu opens: the answer on view decides them and the order.
void FillColumnMenu(QMenu& Menu, QTableView& Grid) {
    Menu.clear();
    const auto* Model = qobject_cast<const TResultsTableModel*>(Grid.model());
    if (Model == nullptr) {
        return;
    }
    for (int Column = 0; Column < Model->columnCount(); ++Column) {
        QString Text = MenuText(Model->headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString());
        const bool Sorted = Column == Model->SortColumn();
        if (Sorted) {
            Text += Model->SortDescending() ? QStringLiteral(" — по убыванию")
                                            : QStringLiteral(" — по возрастанию");
        }
        QAction* Entry = Menu.addAction(Text);
        Entry->setCheckable(true);
        Entry->setChecked(Sorted);
        QObject::connect(Entry, &QAction::triggered, &Grid, [&Grid, Column] { SortByColumn(Grid, Column); });
    }
}

} // namespace

void OfferSortingFromTheContextMenu(QTableView& Grid) {
    // The context menu is where players of Windows tables look for sorting, as in a folder's; the
    // underlined letter makes it two keys.
    auto* Sort = new QAction(QStringLiteral("&Упорядочить по этому столбцу"), &Grid);
    Sort->setObjectName(QStringLiteral("SortByColumnMenu"));
    QObject::connect(Sort, &QAction::triggered, &Grid, [&Grid] {
        const QModelIndex Current = Grid.currentIndex();
        if (Current.isValid()) {
            SortByColumn(Grid, Current.column());
        }
    });
    Grid.addAction(Sort);

    // Every column by name: the way to an order that needs no current cell, and that says which
    // order the list is in.
    auto* Columns = new QMenu(QStringLiteral("Упорядочить &по"), &Grid);
    Columns->setObjectName(QStringLiteral("SortByMenu"));
    QObject::connect(Columns, &QMenu::aboutToShow, Columns,
                     [Columns, &Grid] { FillColumnMenu(*Columns, Grid); });
    Grid.addAction(Columns->menuAction());
}
