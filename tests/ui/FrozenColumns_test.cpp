#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/ResultsGrid.h"

#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>

// The results grid of twelve reagents, wider than the window: "Количество", "Стоимость" and
// "Потери %" stay in view while the reagents scroll, in step with the rest of the grid, driven by
// the keys and the mouse as a player drives them.
class TFrozenColumnsTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TWindowFixture> F;

    TResultsGrid& Grid() const { return dynamic_cast<TResultsGrid&>(F->ResultsGrid()); }
    QTableView& Frozen() const { return Grid().FrozenPart(); }

    // Every row the frozen part shows is the row beside it in the grid, and the frozen columns cover
    // exactly the grid's first three.
    void CheckInStep(const char* Where) const {
        const QString Place = QLatin1String(Where);
        QVERIFY2(Frozen().isVisible(), qPrintable(Place));
        QCOMPARE(Grid().FrozenWidth(), Grid().columnWidth(0) + Grid().columnWidth(1) + Grid().columnWidth(2));
        QCOMPARE(Frozen().geometry(),
                 QRect(Grid().viewport()->x(), Grid().horizontalHeader()->y(), Grid().FrozenWidth(),
                       Grid().horizontalHeader()->height() + Grid().viewport()->height()));
        for (int Column = 0; Column < 3; ++Column) {
            QCOMPARE(Frozen().columnWidth(Column), Grid().columnWidth(Column));
            QVERIFY(!Frozen().isColumnHidden(Column));
        }
        QVERIFY(Frozen().isColumnHidden(3));
        QCOMPARE(Frozen().verticalScrollBar()->value(), Grid().verticalScrollBar()->value());
        for (int Y = 1; Y < Grid().viewport()->height(); Y += 7) {
            const QModelIndex Left = Frozen().indexAt(QPoint(2, Y));
            const QModelIndex Right = Grid().indexAt(QPoint(Grid().FrozenWidth() + 2, Y));
            QVERIFY2(Left.row() == Right.row(), qPrintable(QStringLiteral("%1, y %2").arg(Place).arg(Y)));
        }
    }

    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) const {
        QTest::keyClick(&Grid(), Key, Modifiers);
    }

    // The left edge of a reagent column in the grid's viewport: clear of the frozen part when in view.
    int ColumnLeft(int Column) const { return Grid().columnViewportPosition(Column); }

private slots:
    void init() {
        ProcessNumberFormat() = TNumberFormat{',', " "};
        F = std::make_unique<TWindowFixture>(TwelveReagentsConfig());
        F->SetAlreadyDone(QStringLiteral("80"));
        F->ClickShowBad();
        F->PressCalc();
        QCOMPARE(Grid().model()->rowCount(), 78);
        F->Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F->Window.get()));
        Grid().setFocus();
        QTRY_VERIFY(Grid().hasFocus());
        QVERIFY(Grid().horizontalHeader()->length() > Grid().viewport()->width());
    }

    void cleanup() { F.reset(); }

    void keysScrollTheReagentsUnderTheFrozenColumns() {
        CheckInStep("first");
        Key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Grid().currentIndex(), Grid().model()->index(77, 14));
        QVERIFY(Grid().horizontalScrollBar()->value() > 0);
        QVERIFY(Grid().verticalScrollBar()->value() > 0);
        QCOMPARE(ColumnLeft(14) + Grid().columnWidth(14), Grid().viewport()->width());
        CheckInStep("Ctrl+End");

        // Left into the frozen columns scrolls nothing: the reagents on view stay.
        for (int Column = 13; Column >= 3; --Column) {
            Key(Qt::Key_Left);
            QCOMPARE(Grid().currentIndex().column(), Column);
            QVERIFY2(ColumnLeft(Column) >= Grid().FrozenWidth(), qPrintable(QString::number(Column)));
        }
        const int Scrolled = Grid().horizontalScrollBar()->value();
        Key(Qt::Key_Left);
        QCOMPARE(Grid().currentIndex().column(), 2);
        Key(Qt::Key_Left);
        QCOMPARE(Grid().currentIndex().column(), 1);
        QCOMPARE(Grid().horizontalScrollBar()->value(), Scrolled);
        CheckInStep("Left");

        Key(Qt::Key_Up);
        Key(Qt::Key_PageUp);
        QCOMPARE(Grid().currentIndex().column(), 1);
        QVERIFY(Grid().currentIndex().row() < 76);
        QCOMPARE(Grid().horizontalScrollBar()->value(), Scrolled);
        CheckInStep("Page Up");

        // Right out of them goes to the first reagent, brought out from under them.
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        QCOMPARE(Grid().currentIndex().column(), 3);
        QCOMPARE(ColumnLeft(3), Grid().FrozenWidth());
        Key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Grid().currentIndex(), Grid().model()->index(0, 0));
        QCOMPARE(Grid().verticalScrollBar()->value(), 0);
        CheckInStep("Ctrl+Home");
        QVERIFY(!Frozen().hasFocus());
        QCOMPARE(QApplication::focusWidget(), &Grid());
    }

    void clicksInTheFrozenColumnsSelectRowsOfTheGrid() {
        Key(Qt::Key_End, Qt::ControlModifier);
        const int Scrolled = Grid().horizontalScrollBar()->value();
        const int Top = Grid().rowAt(0) + 1;
        const auto CellCentre = [this](int Row, int Column) {
            return Frozen().visualRect(Frozen().model()->index(Row, Column)).center();
        };
        QTest::mouseClick(Frozen().viewport(), Qt::LeftButton, {}, CellCentre(Top, 1));
        QCOMPARE(Grid().currentIndex(), Grid().model()->index(Top, 1));
        QTest::mouseClick(Frozen().viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(Top + 2, 0));
        QCOMPARE(Grid().currentIndex(), Grid().model()->index(Top + 2, 0));
        QCOMPARE(Grid().selectionModel()->selectedRows().size(), 3);
        QVERIFY(Grid().selectionModel()->isRowSelected(Top + 1, QModelIndex()));
        QCOMPARE(Grid().horizontalScrollBar()->value(), Scrolled);
        QCOMPARE(QApplication::focusWidget(), &Grid());
        CheckInStep("clicks");

        // The keys go on from the row clicked, in the grid, and Ctrl+C copies the rows selected.
        Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Grid().selectionModel()->selectedRows().size(), 4);
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier);
        const QStringList Lines =
            QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 5);
        QVERIFY(Lines[0].startsWith(
            QStringLiteral("Количество\tСтоимость\tПотери %\tСердце огненного феникса\t")));
        const QAbstractItemModel& Model = *Grid().model();
        for (int Row = Top; Row <= Top + 3; ++Row) {
            QVERIFY(
                Lines[Row - Top + 1].startsWith(Model.index(Row, 0).data().toString() + QLatin1Char('\t') +
                                                Model.index(Row, 1).data().toString() + QLatin1Char('\t')));
        }

        // The wheel over the frozen part scrolls the whole grid.
        QWheelEvent Wheel(QPointF(10, 10), Frozen().viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const int Rows = Grid().verticalScrollBar()->value();
        QApplication::sendEvent(Frozen().viewport(), &Wheel);
        QVERIFY(Grid().verticalScrollBar()->value() < Rows);
        CheckInStep("wheel");
    }

    // A click on a frozen title sorts as one on the grid's own header, and the title shows the mark.
    void frozenTitlesSortAndShowTheMark() {
        QHeaderView& Titles = *Frozen().horizontalHeader();
        QTest::mouseClick(
            Titles.viewport(), Qt::LeftButton, {},
            QPoint(Titles.sectionViewportPosition(1) + Titles.sectionSize(1) / 2, Titles.height() / 2));
        QCOMPARE(F->HeaderMarks(), QStringLiteral("-B-------------"));
        QVERIFY(Titles.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(Titles.model(), Grid().model());
        CheckInStep("sorted");
        // The same row order in both parts: the first row's cost is the least.
        const QAbstractItemModel& Model = *Grid().model();
        QVERIFY(Model.index(0, 1).data().toString().toInt() <= Model.index(1, 1).data().toString().toInt());
        QVERIFY(F->Messages.ErrorReports.empty());
    }
};

QF_UI_TEST_MAIN(TFrozenColumnsTest)
#include "FrozenColumns_test.moc"
