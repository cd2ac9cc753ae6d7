#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/AccessibleTables.h"
#include "ui/ResultColumnWidths.h"
#include "ui/ResultsTableModel.h"
#include "ui/RowToolTips.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <cmath>
#include <stdexcept>

namespace {

// Why a header's title does not show whole as drawn now, bold or not; empty when it does. The style
// draws a title within its label rectangle, and cuts what is wider.
QString CutTitle(const QTableView& Grid, int Column) {
    const QHeaderView& Header = *Grid.horizontalHeader();
    const QString Title = Header.model()->headerData(Column, Qt::Horizontal).toString();
    QStyleOptionHeader Option;
    Option.initFrom(&Header);
    Option.section = Column;
    Option.rect = QRect(0, 0, Header.sectionSize(Column), Header.height());
    const int Room = Header.style()->subElementRect(QStyle::SE_HeaderLabel, &Option, &Header).width();
    QFont Bold = Header.font();
    Bold.setBold(true);
    const QVariant Shown = Header.model()->headerData(Column, Qt::Horizontal, Qt::FontRole);
    for (const QFont& Font : {Header.font(), Bold, Shown.isValid() ? Shown.value<QFont>() : Bold}) {
        const qreal Needs = QFontMetricsF(Font).horizontalAdvance(Title);
        if (Needs > Room) {
            return QStringLiteral("«%1» needs %2 px%3, has %4")
                .arg(Title)
                .arg(Needs)
                .arg(Font.bold() ? " bold" : "")
                .arg(Room);
        }
    }
    return {};
}

} // namespace

class TResultsGridTest final : public QObject {
    Q_OBJECT

private slots:
    // The number format is state of the whole process, so it is pinned before every test.
    // Otherwise text such as "0,3" in a configuration would depend on the machine's settings.
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    void workedExampleWithAndWithoutNonOptimal() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCOMPARE(F.GridHeaders(), QStringList({"Количество", "Стоимость", "Потери %", "A", "B"}));
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        // A title the narrow column cuts can still be read whole.
        const QAbstractItemModel& Model = *F.ResultsGrid().model();
        QCOMPARE(ShownText(Model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString()),
                 QStringLiteral("Количество"));
        QCOMPARE(ShownText(Model.headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString()),
                 QStringLiteral("B"));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 1);

        F.ClickShowBad();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 3);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
    }

    // Run at 100 % and, from CTest, at 150 %: every title whole in the first window, a wide one and a
    // narrow one, sorted or not; the laid-out widths the least; the reagents sharing what is left
    // alike, as far as their titles let them, until the player drags a column's edge.
    void headersShowWhole() {
        TWindowFixture F(TwelveReagentsConfig());
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        QTableView& Grid = F.ResultsGrid();
        QHeaderView& Header = *Grid.horizontalHeader();
        QCOMPARE(Header.count(), 15);
        const auto CheckWhole = [&](const char* Where) {
            for (int Column = 0; Column < Header.count(); ++Column) {
                const QString Cut = CutTitle(Grid, Column);
                QVERIFY2(Cut.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(Where), Cut)));
                QVERIFY(Header.sectionSize(Column) >= (Column < 3 ? QList<int>{75, 70, 60}[Column] : 120));
                QCOMPARE(Header.sectionSize(Column),
                         std::max(Header.sectionSize(Column), LeastResultColumnWidth(Header, Column)));
            }
        };
        CheckWhole("first size");
        if (QTest::currentTestFailed()) {
            return;
        }
        // Too narrow for them all: the grid scrolls, and no column gives up any of its need.
        QVERIFY(Header.length() > Grid.viewport()->width());

        F.ClickHeader(0);
        F.ClickHeader(4);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("----B----------"));
        CheckWhole("sorted");
        if (QTest::currentTestFailed()) {
            return;
        }
        F.ClickHeader(4);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("----U----------"));
        CheckWhole("sorted down");
        if (QTest::currentTestFailed()) {
            return;
        }

        F.Window->resize(4000, F.Window->height());
        QTRY_COMPARE(Header.length(), Grid.viewport()->width());
        CheckWhole("wide");
        if (QTest::currentTestFailed()) {
            return;
        }
        // What the fixed columns leave is shared alike (the last has the pixels a division leaves).
        for (int Column = 4; Column < Header.count() - 1; ++Column) {
            QCOMPARE(Header.sectionSize(Column), Header.sectionSize(3));
        }
        QVERIFY(Header.sectionSize(14) - Header.sectionSize(3) < 12);
        QVERIFY(Header.sectionSize(3) > 120);

        // The player's own width, dragged at the column's right edge, stays when the window changes.
        QCOMPARE(Header.sectionResizeMode(5), QHeaderView::Interactive);
        const int Edge = Header.sectionViewportPosition(5) + Header.sectionSize(5) - 1;
        const int Y = Header.height() / 2;
        QTest::mousePress(Header.viewport(), Qt::LeftButton, {}, QPoint(Edge, Y));
        QMouseEvent Drag(QEvent::MouseMove, QPointF(Edge + 40, Y),
                         Header.viewport()->mapToGlobal(QPointF(Edge + 40, Y)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Header.viewport(), &Drag);
        QTest::mouseRelease(Header.viewport(), Qt::LeftButton, {}, QPoint(Edge + 40, Y));
        const int Dragged = Header.sectionSize(5);
        QVERIFY(Dragged > Header.sectionSize(4));
        F.Window->resize(3000, F.Window->height());
        QTest::qWait(0);
        QCOMPARE(Header.sectionSize(5), Dragged);
        // A new answer is laid out anew.
        F.PressCalc();
        QTRY_COMPARE(Header.length(), Grid.viewport()->width());
        CheckWhole("again");
        if (QTest::currentTestFailed()) {
            return;
        }
    }

    // A grey row's reason naming twelve long names: lines of a readable width, none wider than the
    // window, the words all there, and the tooltip beside its row, below it, or above it where the
    // screen ends.
    void tooltipsWrapAndLeaveTheirRowInView() {
        TWindowFixture F(TwelveReagentsConfig());
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        QTableView& Grid = F.ResultsGrid();
        const QAbstractItemModel& Model = *Grid.model();
        int Grey = -1;
        for (int Row = 0; Row < Model.rowCount() && Grey < 0; ++Row) {
            if (Model.index(Row, 0).data(AccessibleRowNoteRole).isValid()) {
                Grey = Row;
            }
        }
        QVERIFY(Grey >= 0);
        const QString Reason = Model.index(Grey, 0).data(AccessibleRowNoteRole).toString();
        QVERIFY(Reason.size() > 300);
        const QString Tip = Model.index(Grey, 0).data(Qt::ToolTipRole).toString();
        QCOMPARE(ShownWords(Tip), Reason);
        const QStringList Lines = ShownText(Tip).split(QLatin1Char('\n'));
        QVERIFY(Lines.size() >= 4);
        const QFontMetrics Metrics(QToolTip::font());
        for (const QString& Line : Lines) {
            QVERIFY2(Metrics.horizontalAdvance(Line) <= ReadableToolTipWidth(), qPrintable(Line));
        }
        QVERIFY(ReadableToolTipWidth() < F.Window->width());
        QCOMPARE(WrappedText(QStringLiteral("a b\n\nНеразрывное"), Metrics, 1),
                 QStringLiteral("a\nb\n\nНеразрывное"));

        // The pointer at the row's edge away from where the tooltip goes: placed from the pointer, the
        // tooltip would cover most of the row.
        const auto ShowTip = [&](int Row, bool AtTheTop) -> QRect {
            Grid.scrollTo(Model.index(Row, 0));
            const QRect Cell = Grid.visualRect(Model.index(Row, 1));
            const QPoint Pointer(Cell.center().x(), AtTheTop ? Cell.top() + 1 : Cell.bottom() - 1);
            QTest::mouseMove(Grid.viewport(), Pointer);
            QHelpEvent Help(QEvent::ToolTip, Pointer, Grid.viewport()->mapToGlobal(Pointer));
            QApplication::sendEvent(Grid.viewport(), &Help);
            if (!QTest::qWaitFor([] { return QToolTip::isVisible(); })) {
                return {};
            }
            QWidget* Label = nullptr;
            for (QWidget* Widget : QApplication::topLevelWidgets()) {
                if (Widget->isVisible() && Widget->objectName() == QLatin1String("qtooltip_label")) {
                    Label = Widget;
                }
            }
            return Label != nullptr ? Label->geometry() : QRect();
        };
        const auto RowOnScreen = [&](int Row) {
            const QRect Cell = Grid.visualRect(Model.index(Row, 0));
            return QRect(Grid.viewport()->mapToGlobal(QPoint(0, Cell.top())),
                         QSize(Grid.viewport()->width(), Cell.height()));
        };
        const QRect Screen = Grid.screen()->availableGeometry();
        // High on the screen: below the row.
        F.Window->move(Screen.topLeft());
        QTRY_COMPARE(F.Window->pos(), Screen.topLeft());
        QRect Shown = ShowTip(Grey, true);
        QVERIFY(Shown.isValid());
        QCOMPARE(ShownText(QToolTip::text()), ShownText(Tip));
        QVERIFY(Shown.width() < ReadableToolTipWidth() + 40);
        QVERIFY(!Shown.intersects(RowOnScreen(Grey)));
        QVERIFY(Shown.top() > RowOnScreen(Grey).bottom());
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        // Low on the screen: above it.
        F.Window->move(Screen.left(), Screen.bottom() - F.Window->frameGeometry().height() / 2);
        int Last = Model.rowCount() - 1;
        while (Last > 0 && !Model.index(Last, 0).data(AccessibleRowNoteRole).isValid()) {
            --Last;
        }
        Shown = ShowTip(Last, false);
        QVERIFY(Shown.isValid());
        QVERIFY2(RowOnScreen(Last).bottom() + Shown.height() > Screen.bottom(), "the row is not low enough");
        QVERIFY(!Shown.intersects(RowOnScreen(Last)));
        QVERIFY(Shown.bottom() < RowOnScreen(Last).top());
        QToolTip::hideText();
    }

    void headerClicksAlternateTheOrder() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        const QString Cost40 = QStringLiteral("2 40 0 0 2"), Cost50 = QStringLiteral("2 50 1 1 1"),
                      Cost60 = QStringLiteral("2 60 2 2 0");
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({Cost40, Cost50, Cost60}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({Cost60, Cost50, Cost40}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({Cost40, Cost50, Cost60}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-B---"));

        // A newly clicked column starts ascending, whatever the previous column's direction was. B
        // amounts 0, 1, 2 put the row costing 60 first, the reverse of the order by cost.
        F.ClickHeader(4);
        QCOMPARE(F.GridRows(), QStringList({Cost60, Cost50, Cost40}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("----B"));
        F.ClickHeader(4);
        QCOMPARE(F.GridRows(), QStringList({Cost40, Cost50, Cost60}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("----U"));
        // The cast to a reference throws if the grid is given another kind of model, so the test
        // fails rather than reading a wrong object.
        const auto& Model = dynamic_cast<const TResultsTableModel&>(*F.ResultsGrid().model());
        QCOMPARE(Model.SortColumn(), 4);
        QVERIFY(Model.SortDescending());
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    void checkBoxKeepsTheEnginesOrder() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        // Two clicks leave the cost column descending while three rows are shown. That order must
        // outlast the list shrinking to one row and growing back.
        F.ClickHeader(1);
        F.ClickHeader(1);
        F.ClickShowBad();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        F.ClickShowBad();
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1", "2 40 0 0 2"}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
    }

    void headerClicksDoNothingOnOneRow() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        // With a single row the click is ignored altogether: the sort column stays 0, and the mark
        // does not move to the cost column.
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
        QCOMPARE(dynamic_cast<const TResultsTableModel&>(*F.ResultsGrid().model()).SortColumn(), 0);
    }

    void nothingToShowLeavesTheGridEmpty() {
        TWindowFixture F(WorkedExampleConfig);
        F.ClickShowBad();
        QCOMPARE(F.ResultsGrid().model()->columnCount(), 0);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCOMPARE(F.GridRows().size(), 3);
        // At 100 percent nothing remains to be made, so the earlier three rows must go together
        // with their columns, not stay as a stale answer.
        F.SetAlreadyDone(QStringLiteral("100"));
        F.PressCalc();
        QCOMPARE(F.ResultsGrid().model()->columnCount(), 0);
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 0);
        // The signal is emitted directly because a header without columns has no section to click.
        // Index 0 is then out of range, yet it is ignored without an error report.
        emit F.ResultsGrid().horizontalHeader()->sectionClicked(0);
        QCOMPARE(F.ResultsGrid().model()->columnCount(), 0);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    void negativeHeaderIndexIsAnErrorAndChangesNothing() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        F.ClickHeader(1);
        const QStringList Rows = F.GridRows();
        // A mouse click cannot produce a negative index, so the signal is emitted by hand. It is
        // reported as an error, unlike a click on an empty grid.
        emit F.ResultsGrid().horizontalHeader()->sectionClicked(-1);
        QCOMPARE(F.Messages.ErrorReports,
                 std::vector<std::string>({"TMainF.ResultsGridHeaderClick - incorrect index (<0)"}));
        QCOMPARE(F.GridRows(), Rows);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
    }

    void numbersAreWrittenAsTheGridPromises() {
        // Costs are exact, a negative price giving a negative cost; the loss uses the regional separator.
        TWindowFixture F("[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Recipes]\r\n"
                         "Name: Debt; ServerType: S\r\nName: Fine; ServerType: S\r\n[RecipesRegs]\r\n"
                         "RecipeName: Debt; RegName: R; CraftPrcnt: 7; UpgradeCost: -5\r\n"
                         "RecipeName: Fine; RegName: P; CraftPrcnt: 0,3\r\nRegName: Q; CraftPrcnt: 0,1\r\n");
        F.SetAlreadyDone(QStringLiteral("80"));
        F.PressCalc();
        // From 80, two units at 7 percent give only 14 of the missing 20. Three give 21, hence
        // loss 1 and cost 3 * -5 = -15.
        QCOMPARE(F.GridRows(), QStringList({"3 -15 1 3"}));

        F.Choose(F.RecipeCB(), 1);
        F.SetAlreadyDone(QStringLiteral("99"));
        F.PressCalc();
        // One percent is missing: 3 * 0,3 + 1 * 0,1 meets it exactly, and each later row trades
        // one P for three Q. Four P would reach 1,2, but swapping one for Q gives the first row,
        // so that variant is non-optimal and stays hidden. Neither item states a cost, and the
        // rows count 100 per unit.
        QCOMPARE(F.GridRows(), QStringList({"4 400 0 3 1", "6 600 0 2 4", "8 800 0 1 7", "10 1000 0 0 10"}));
    }

    void nonOptimalRowsAreMutedAndExplained() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        const QAbstractItemModel& Model = *F.ResultsGrid().model();
        QVERIFY(!Model.data(Model.index(0, 0), Qt::ForegroundRole).isValid());
        QVERIFY(Model.data(Model.index(1, 0), Qt::ForegroundRole).isValid());
        QVERIFY(!Model.data(Model.index(0, 0), Qt::ToolTipRole).isValid());
        QCOMPARE(ShownWords(Model.data(Model.index(2, 3), Qt::ToolTipRole).toString()),
                 QStringLiteral("Неоптимальный вариант: замена одной единицы «A» на «B» даёт вариант из "
                                "списка, не дороже этого (A: 1, B: 1)."));
    }

    // With one unit of A in stock: a reagent cell whose units come from it says how many, and how
    // many are still to buy; on a grey row that line comes before the reason, which the other cells
    // give as before. The pointer resting on the cell shows it; a reader hears it. Copy gives the costs
    // on view, what is still to buy.
    void stockCellsSayWhatTheStockGives() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetStock(0, QStringLiteral("1"));
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 20 1 1 1", "2 30 2 2 0"}));
        const QAbstractItemModel& Model = *F.ResultsGrid().model();
        const QString Reason = QStringLiteral("Неоптимальный вариант: замена одной единицы «A» на «B» даёт "
                                              "вариант из списка, не дороже этого (A: 1, B: 1).");
        const struct {
            int Row;
            int Column;
            QString Notes;
        } Cells[] = {
            {0, 3, QString()}, {0, 4, QString()},
            {1, 1, QString()}, {1, 3, QStringLiteral("из запаса 1, купить 0")},
            {2, 0, Reason},    {2, 3, QStringLiteral("из запаса 1, купить 1\n") + Reason},
            {2, 4, Reason},
        };
        for (const auto& Cell : Cells) {
            const QModelIndex Index = Model.index(Cell.Row, Cell.Column);
            const QString Where = QStringLiteral("cell %1,%2").arg(Cell.Row).arg(Cell.Column);
            QCOMPARE(ShownWords(Index.data(Qt::ToolTipRole).toString()),
                     QString(Cell.Notes).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            QVERIFY2(Index.data(Qt::ToolTipRole).isValid() == !Cell.Notes.isEmpty(), qPrintable(Where));
            QCOMPARE(Index.data(Qt::AccessibleDescriptionRole).toString(), Cell.Notes);
        }

        QTableView& Grid = F.ResultsGrid();
        const QRect Rect = Grid.visualRect(Model.index(1, 3));
        QTest::mouseMove(Grid.viewport(), Rect.center());
        QHelpEvent Help(QEvent::ToolTip, Rect.center(), Grid.viewport()->mapToGlobal(Rect.center()));
        QApplication::sendEvent(Grid.viewport(), &Help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(ShownText(QToolTip::text()), QStringLiteral("из запаса 1, купить 0"));
        QToolTip::hideText();

        Grid.selectRow(1);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        Grid.setFocus();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&Grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Количество\tСтоимость\tПотери %\tA\tB\tПримечание\n2\t20\t1\t1\t1\t\n"));
    }

    // Names from the configuration show as written in every tooltip, the grid's and the limits
    // editor's, whatever markup they hold, and on the lines they are written on.
    void tooltipsShowConfigurationNamesLiterally() {
        TWindowFixture F("[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
                         "[Recipes]\r\nName: Меч; ServerType: S; UpgradeCost: 20\r\n[RecipesRegs]\r\n"
                         "RecipeName: Меч; RegName: <b>Руда</b>; CraftPrcnt: 5\r\n"
                         "RecipeName: Меч; RegName: <i>Пыль</i> & <br>; CraftPrcnt: 6\r\n");
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        const QAbstractItemModel& Model = *F.ResultsGrid().model();
        QCOMPARE(ShownText(Model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString()),
                 QStringLiteral("<i>Пыль</i> & <br>"));
        QCOMPARE(ShownText(Model.headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString()),
                 QStringLiteral("<b>Руда</b>"));
        const QString Reason = Model.data(Model.index(2, 3), Qt::ToolTipRole).toString();
        QCOMPARE(ShownWords(Reason),
                 QStringLiteral("Неоптимальный вариант: замена одной единицы «<i>Пыль</i> & "
                                "<br>» на «<b>Руда</b>» даёт вариант из списка, не дороже этого "
                                "(<i>Пыль</i> & <br>: 1, <b>Руда</b>: 1)."));
        // Kept on the lines it is written on, never wrapped again into a narrow column.
        QVERIFY(Reason.contains(QStringLiteral("white-space:pre")));
        // A name the limits editor's narrower column cuts shows whole there too.
        QCOMPARE(ShownText(F.RegsVLEditor().item(0, 0)->toolTip()), QStringLiteral("<i>Пыль</i> & <br>"));
    }

    // The header and the selected rows in the grid's order, whichever was selected first; each row
    // ends with what marks it grey in the grid, its tooltip's reason, or nothing for an optimal one.
    void copyGivesHeaderAndSelectedRowsWithTheirMarks() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        QTableView& Grid = F.ResultsGrid();
        Grid.selectRow(2);
        Grid.selectionModel()->select(Grid.model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        Grid.setFocus();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&Grid, Qt::Key_C, Qt::ControlModifier);
        const QString Reason = QStringLiteral("Неоптимальный вариант: замена одной единицы «A» на «B» даёт "
                                              "вариант из списка, не дороже этого (A: 1, B: 1).");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Количество\tСтоимость\tПотери %\tA\tB\tПримечание\n2\t40\t0\t0\t2\t\n"
                                "2\t60\t2\t2\t0\t") +
                     Reason + QLatin1Char('\n'));
        QCOMPARE(ShownWords(Grid.model()->index(2, 0).data(Qt::ToolTipRole).toString()), Reason);
        QCOMPARE(F.Child<QAction>("CopyResultsMenu").text(), QStringLiteral("&Копировать"));
        QVERIFY(Grid.actions().contains(&F.Child<QAction>("CopyResultsMenu")));

        // Without the grey rows every row copied is optimal, and the column is there, empty.
        F.ClickShowBad();
        Grid.selectAll();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&Grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Количество\tСтоимость\tПотери %\tA\tB\tПримечание\n2\t40\t0\t0\t2\t\n"));
    }
};

// The moc output is included after this because a class with Q_OBJECT is defined in a source file,
// not in a header.
QF_UI_TEST_MAIN(TResultsGridTest)
#include "ResultsGrid_test.moc"
