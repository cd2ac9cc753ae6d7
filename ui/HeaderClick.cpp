#include "ui/HeaderClick.h"

#include "ui/BackgroundWork.h"

#include <QAction>
#include <QHeaderView>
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

void OfferSortingByCurrentColumn(QTableView& Grid) {
    // The context menu is where players of Windows tables look for sorting, as in a folder's; the
    // underlined letter makes it two keys.
    auto* Sort = new QAction(QStringLiteral("&Упорядочить по этому столбцу"), &Grid);
    Sort->setObjectName(QStringLiteral("SortByColumnMenu"));
    QObject::connect(Sort, &QAction::triggered, &Grid, [&Grid] {
        const QModelIndex Current = Grid.currentIndex();
        if (!Current.isValid()) {
            return;
        }
        const int Column = Current.column();
        ClickHeaderSectionLater(*Grid.horizontalHeader(), Column, [&Grid, Column] {
            if (!Grid.currentIndex().isValid() && Grid.model()->rowCount() > 0) {
                Grid.setCurrentIndex(Grid.model()->index(0, Column));
            }
        });
    });
    Grid.addAction(Sort);
}
