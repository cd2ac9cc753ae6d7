#include "UiTestSupport.h"
#include "common/ProgramRun.h"
#include "platform/NumberFormat.h"
#include "platform/ProcessStart.h"
#include "ui/BackgroundWork.h"
#include "ui/ResultsTableModel.h"
#include "ui/UserMessages.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

const char* const Header = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n";

// The page of the window's design: 728 × 687 pixels of window client, less its frame of 3 pixels.
const QSize DesignedPage(722, 681);

std::string Config(const std::string& Recipes, const std::string& Regs) {
    return std::string(Header) + "[Recipes]\r\n" + Recipes + "[RecipesRegs]\r\n" + Regs;
}

// Recipes in the order (PvE, X), (Classic, Y), (PvE, Z), (pve, W): only the first spelling of a
// server type is listed, and W is never offered.
const std::string ListsConfig =
    Config("Name: X; ServerType: PvE\r\nName: Y; ServerType: Classic\r\n"
           "Name: Z; ServerType: PvE\r\nName: W; ServerType: pve\r\n",
           "RecipeName: X; RegName: X1; CraftPrcnt: 2\r\nRegName: X2; CraftPrcnt: 3\r\n"
           "RecipeName: Y; RegName: Y1\r\nRecipeName: Z; RegName: Z1\r\n");

// The worked example from 90 with the non-optimal variants shown: three rows.
void ShowAllThreeVariants(TWindowFixture& F) {
    F.SetAlreadyDone(QStringLiteral("90"));
    F.ClickShowBad();
    F.PressCalc();
    QCOMPARE(F.GridRows().size(), 3);
}

} // namespace

class TMainFormTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    void windowHasItsControlsAndMenus() {
        TWindowFixture F(WorkedExampleConfig);
        QCOMPARE(F.Window->objectName(), QStringLiteral("MainF"));
        QCOMPARE(F.Window->windowTitle(), QStringLiteral("MainF"));
        QVERIFY(!F.Window->windowIcon().isNull());
        QCOMPARE(F.Window->windowIcon().availableSizes(), QList<QSize>({QSize(256, 256)}));
        // The page keeps its designed size; the line below it adds to the window.
        QCOMPARE(F.Child<QWidget>("MainFPager").size(), DesignedPage);
        const auto& Pager = F.Child<QTabWidget>("MainFPager");
        QCOMPARE(Pager.count(), 2);
        QCOMPARE(Pager.tabText(0), QStringLiteral("Калькулятор крафта"));
        QCOMPARE(Pager.tabText(1), QStringLiteral("План крафта"));
        QCOMPARE(F.Child<QWidget>("CraftCalcSheet").parentWidget()->parentWidget(), &Pager);
        QCOMPARE(F.Child<QLineEdit>("AlreadyDoneEd").text(), QStringLiteral("0"));
        const QTableWidget& Editor = F.RegsVLEditor();
        QStringList Titles;
        for (int Column = 0; Column < Editor.columnCount(); ++Column) {
            Titles << Editor.horizontalHeaderItem(Column)->text();
        }
        QCOMPARE(Titles, QStringList({"Реагент", "%", "Максимальное количество", "Есть", "Цена"}));
        QCOMPARE(Editor.columnWidth(TLimitsEditor::NameColumn), 150);
        QCOMPARE(Editor.columnWidth(TLimitsEditor::PrcntColumn), 56);
        QCOMPARE(Editor.columnWidth(TLimitsEditor::LimitColumn), 196);
        // The stock has room for ten digits in the font at hand, the price the rest of the editor's width
        // with room for a minus and ten digits.
        const int Stock = Editor.columnWidth(TLimitsEditor::StockColumn);
        QVERIFY(Stock >= Editor.fontMetrics().horizontalAdvance(QStringLiteral("2147483647")) + 8);
        QCOMPARE(Editor.columnWidth(TLimitsEditor::PriceColumn),
                 Editor.viewport()->width() - 150 - 56 - 196 - Stock);
        QVERIFY(Editor.columnWidth(TLimitsEditor::PriceColumn) >=
                Editor.fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 8);
        // Every title shows whole.
        for (int Column = 0; Column < Editor.columnCount(); ++Column) {
            QVERIFY2(Editor.horizontalHeader()->sectionSizeHint(Column) <= Editor.columnWidth(Column),
                     qPrintable(Editor.horizontalHeaderItem(Column)->text()));
        }

        QStringList Menus;
        for (const QAction* Top : F.Child<QMenuBar>("MainF_Menu").actions()) {
            Menus << Top->menu()->objectName() + QLatin1Char('=') + Top->text();
            for (const QAction* Entry : Top->menu()->actions()) {
                Menus << Entry->objectName() + (Entry->isSeparator() ? QStringLiteral("|") : Entry->text());
            }
        }
        QCOMPARE(Menus,
                 QStringList({"FileMenu=&Файл", "ReloadConfigMenu&Перечитать config.ini",
                              "DebugMenu&Тестировать (если не знаете зачем - не нажимайте!)", "DelimMenu1|",
                              "ExitMenu&Выход", "HelpMenu=&Справка", "ManualMenu&Почитать инструкцию...",
                              "DelimMenu2|", "AboutMenu&О программе..."}));
        QCOMPARE(F.Child<QAction>("ReloadConfigMenu").shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    }

    // Every label, button and check box shows its whole text and no two controls overlap, after a
    // calculation too. The suite runs this once more at 150 % scaling (QT_SCALE_FACTOR), as many
    // players' displays are set.
    void controlsFitAndDoNotOverlap() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        const QStringList Problems = LayoutProblems(*F.Window);
        QVERIFY2(Problems.isEmpty(), qPrintable(Problems.join(QStringLiteral("; "))));
        QCOMPARE(F.Child<QWidget>("MainFPager").size(), DesignedPage);

        // The longest line at the first size: why there are no variants, naming the weakest reagent,
        // for an answer whose inputs were changed since. It wraps; the page gives up the room.
        TWindowFixture Long(Config("Name: Посох; ServerType: S; UpgradeCost: 20\r\n",
                                   "RecipeName: Посох; RegName: Лунный камень; CraftPrcnt: 20\r\n"
                                   "RegName: Пыль звёздного клёна; CraftPrcnt: 5\r\n"));
        Long.SetLimit(1, QStringLiteral("-1"));
        Long.SetAlreadyDone(QStringLiteral("90"));
        Long.PressCalc();
        Long.SetAlreadyDone(QStringLiteral("91"));
        const QLabel& Answer = Long.Child<QLabel>("AnswerLab");
        QVERIFY(Answer.text().startsWith(QStringLiteral("Ответ для 90 %; ввод изменён")));
        QVERIFY(Answer.text().contains(QStringLiteral("«Пыль звёздного клёна» (5 %)")));
        QTRY_VERIFY(Answer.height() >= Answer.heightForWidth(Answer.width()));
        QVERIFY(Answer.height() >= 3 * Answer.fontMetrics().lineSpacing());
        const QStringList LongProblems = LayoutProblems(*Long.Window);
        QVERIFY2(LongProblems.isEmpty(), qPrintable(LongProblems.join(QStringLiteral("; "))));
        QCOMPARE(Long.Child<QWidget>("MainFPager").width(), DesignedPage.width());
        QVERIFY(Long.Child<QWidget>("MainFPager").height() < DesignedPage.height());
        QVERIFY(Long.ResultsGrid().height() > 100);
    }

    void pageAndGridGrowWithTheWindow() {
        TWindowFixture F(WorkedExampleConfig);
        const QSize Pager = F.Child<QWidget>("MainFPager").size();
        const QSize Grid = F.ResultsGrid().size();
        const QSize Editor = F.RegsVLEditor().size();
        F.Window->resize(F.Window->size() + QSize(100, 80));
        QTRY_COMPARE(F.Child<QWidget>("MainFPager").size(), Pager + QSize(100, 80));
        QCOMPARE(F.ResultsGrid().size(), Grid + QSize(100, 80));
        // Two reagents have their rows already: the editor grows in width only.
        QCOMPARE(F.RegsVLEditor().size(), Editor + QSize(100, 0));
    }

    void tabOrderFollowsTheInputs() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        F.ServerTypeCB().setFocus();
        QStringList Order{QApplication::focusWidget()->objectName()};
        for (int I = 0; I < 11; ++I) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Order << QApplication::focusWidget()->objectName();
        }
        // The limits editor takes one Tab per limit, one per stock and one per price.
        QCOMPARE(Order, QStringList({"ServerTypeCB", "RecipeCB", "RegsVLEditor", "RegsVLEditor",
                                     "RegsVLEditor", "RegsVLEditor", "RegsVLEditor", "RegsVLEditor",
                                     "AlreadyDoneEd", "CalcBut", "ResultsGrid", "ShowBadResultsChB"}));
    }

    // Tab and Shift+Tab go through the limits, stocks and prices in reading order, skipping the names
    // and percentages, and on at either end; typing over a cell replaces it, and Tab while typing keeps what
    // was typed and goes on to the next cell, past the last one to the next control.
    void keyboardGoesThroughLimitsAndStocks() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        QTableWidget& Editor = F.RegsVLEditor();
        const auto Place = [&] {
            QWidget* Focus = QApplication::focusWidget();
            if (Focus == &Editor || Editor.isAncestorOf(Focus)) {
                return QStringLiteral("%1 %2")
                    .arg(Editor.currentColumn() == TLimitsEditor::LimitColumn   ? "limit"
                         : Editor.currentColumn() == TLimitsEditor::StockColumn ? "stock"
                         : Editor.currentColumn() == TLimitsEditor::PriceColumn ? "price"
                                                                                : "name")
                    .arg(Editor.currentRow());
            }
            return Focus->objectName();
        };
        const auto Press = [](Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
        };
        F.RecipeCB().setFocus();
        QStringList Places{Place()};
        for (int I = 0; I < 7; ++I) {
            Press(Qt::Key_Tab);
            Places << Place();
        }
        for (int I = 0; I < 7; ++I) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            Places << Place();
        }
        QCOMPARE(Places, QStringList({"RecipeCB", "limit 0", "stock 0", "price 0", "limit 1", "stock 1",
                                      "price 1", "AlreadyDoneEd", "price 1", "stock 1", "limit 1", "price 0",
                                      "stock 0", "limit 0", "RecipeCB"}));
        // From a name or a % (a click puts the current cell there), Tab goes to its limit, Shift+Tab to
        // the price above it.
        Editor.setFocus();
        Editor.setCurrentCell(1, 0);
        Press(Qt::Key_Tab);
        QCOMPARE(Place(), QStringLiteral("limit 1"));
        Editor.setCurrentCell(1, TLimitsEditor::PrcntColumn);
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Place(), QStringLiteral("price 0"));

        F.RecipeCB().setFocus();
        Press(Qt::Key_Tab);
        QVERIFY(Editor.item(0, TLimitsEditor::LimitColumn)->isSelected());
        const QString Typed[] = {"5", "3", "25", "7", "12", "-4"};
        // Key by key to the focus, as a keyboard types: the first key of a cell opens its editor.
        for (const QString& Text : Typed) {
            for (const QChar Key : Text) {
                QTest::keyClicks(QApplication::focusWidget(), QString(Key));
            }
            Press(Qt::Key_Tab);
        }
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"5", "7"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), QStringList({"3", "12"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"25", "-4"}));
        QCOMPARE(Place(), QStringLiteral("AlreadyDoneEd"));
        // Shift+Tab while typing goes back the same way, and leaves the editor before the first limit,
        // keeping the text.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Place(), QStringLiteral("price 1"));
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Place(), QStringLiteral("stock 1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), QStringList({"3", "12"}));
        for (int I = 0; I < 4; ++I) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), QStringList({"3", "4"}));
        QCOMPARE(Place(), QStringLiteral("limit 0"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Place(), QStringLiteral("RecipeCB"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"9", "7"}));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    void listsFollowTheSelection() {
        TWindowFixture F(ListsConfig);
        QCOMPARE(F.Entries(F.ServerTypeCB()), QStringList({"PvE", "Classic"}));
        QCOMPARE(F.ServerTypeCB().currentIndex(), 0);
        QCOMPARE(F.Entries(F.RecipeCB()), QStringList({"X", "Z"}));
        QCOMPARE(F.RecipeCB().currentIndex(), 0);
        QCOMPARE(F.EditorColumn(0), QStringList({"X2", "X1"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0", "0"}));

        // Selecting from code is not a user's choice and refills nothing.
        F.ServerTypeCB().setCurrentIndex(1);
        QCOMPARE(F.Entries(F.RecipeCB()), QStringList({"X", "Z"}));

        F.Choose(F.ServerTypeCB(), 1);
        QCOMPARE(F.Entries(F.RecipeCB()), QStringList({"Y"}));
        QCOMPARE(F.EditorColumn(0), QStringList({"Y1"}));

        F.Choose(F.ServerTypeCB(), 0);
        F.Choose(F.RecipeCB(), 1);
        QCOMPARE(F.EditorColumn(0), QStringList({"Z1"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0"}));
    }

    void calculationTakesTheSelectedServerTypesRecipe() {
        const std::string Text =
            Config("Name: Меч; ServerType: Classic; UpgradeCost: 20\r\nName: Щит; ServerType: PvP\r\n"
                   "Name: Меч; ServerType: PvP; UpgradeCost: 20\r\n",
                   "RecipeName: Меч; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n"
                   "RegName: B; CraftPrcnt: 5; UpgradeCost: -1\r\nRecipeName: Щит; RegName: S\r\n");
        // The PvP "Меч" has no rows of its own (rows go to the first recipe of a name): the editor
        // shows none, and its calculation finds nothing.
        TWindowFixture F(Text);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        F.Choose(F.ServerTypeCB(), 1);
        F.Choose(F.RecipeCB(), 1);
        QCOMPARE(F.RecipeCB().currentText(), QStringLiteral("Меч"));
        QCOMPARE(F.EditorColumn(0), QStringList({""}));
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QVERIFY(F.Messages.ErrorReports.empty());
        // The answer keeps a copy of the recipe it was worked out from.
        const TRecipeInfo& Chosen = *F.Window->Logic->Settings->Recipes[2];
        QCOMPARE(TAnswerView(*F.Window)->Recipe->Name, Chosen.Name);
        QCOMPARE(TAnswerView(*F.Window)->Recipe->ServerType, Chosen.ServerType);
        QCOMPARE(F.GridRows(), QStringList());
    }

    void selectionResetsLimitsAndEmptiesTheGrid() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCOMPARE(F.GridRows().size(), 1);
        F.SetLimit(0, QStringLiteral("7"));
        F.Choose(F.RecipeCB(), 0);
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0", "0"}));
        QCOMPARE(F.ResultsGrid().model()->columnCount(), 0);
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 0);
        QCOMPARE(F.Child<QLabel>("AnswerLab").text(), QString());

        F.PressCalc();
        F.SetLimit(1, QStringLiteral("3"));
        F.Choose(F.ServerTypeCB(), 0);
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0", "0"}));
        QCOMPARE(F.ResultsGrid().model()->columnCount(), 0);
    }

    void malformedInputIsReportedAndNothingIsCalculated_data() {
        QTest::addColumn<QString>("Limit");
        QTest::addColumn<QString>("Stock");
        QTest::addColumn<QString>("Done");
        QTest::addColumn<QString>("Message");
        const struct {
            const char* Name;
            const char* Limit;
            const char* Stock;
            const char* Done;
            const char* Message;
        } Rows[] = {
            {"letters", "abc", "", "90", R"("abc" is an invalid integer)"},
            {"empty cell", "", "", "90", R"("" is an invalid integer)"},
            {"blank after number", "2 ", "", "90", R"("2 " is an invalid integer)"},
            {"fraction", "1,5", "", "90", R"("1,5" is an invalid integer)"},
            {"out of range", "2147483648", "", "90", R"("2147483648" is an invalid integer)"},
            {"stock of letters", "0", "abc", "90", R"("abc" is an invalid integer)"},
            {"stock below 0", "0", "-1", "90", "Запас реагента «B» не может быть отрицательным: «-1»."},
            {"stock fraction", "0", "1,5", "90", R"("1,5" is an invalid integer)"},
            {"stock out of range", "0", "2147483648", "90", R"("2147483648" is an invalid integer)"},
            {"point decimal", "0", "", "12.5", R"("12.5" is an invalid float)"},
            {"thousands separator", "0", "", "1 000", R"("1 000" is an invalid float)"},
            {"empty percent", "0", "", "", R"("" is an invalid float)"},
            {"not a number", "0", "", "x", R"("x" is an invalid float)"},
        };
        for (const auto& Row : Rows) {
            QTest::newRow(Row.Name) << QString::fromUtf8(Row.Limit) << QString::fromUtf8(Row.Stock)
                                    << QString::fromUtf8(Row.Done) << QString::fromUtf8(Row.Message);
        }
    }

    void malformedInputIsReportedAndNothingIsCalculated() {
        QFETCH(QString, Limit);
        QFETCH(QString, Stock);
        QFETCH(QString, Done);
        QFETCH(QString, Message);
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        F.ClickHeader(1);
        F.ClickHeader(1);
        const QStringList Before = F.GridRows();
        QCOMPARE(Before.size(), 3);

        F.SetLimit(0, Limit);
        F.SetStock(1, Stock);
        F.SetAlreadyDone(Done);
        F.PressCalc();
        QCOMPARE(F.Messages.ErrorReports, std::vector<std::string>{Message.toStdString()});
        // The previous answer stays, in the engine as in view: a header click sorts it.
        QCOMPARE(TAnswerView(*F.Window)->Results.size(), std::size_t{3});
        QCOMPARE(F.GridRows(), Before);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        F.ClickHeader(0);
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1", "2 40 0 0 2"}));
    }

    // A list that cannot be kept is not refused: the grid shows its best rows in the window's order and
    // says so below; a header click and the check box search the best ones again, and "Отмена" there
    // leaves the rows, the sort mark and the box as they were.
    void tooLongAListShowsItsBestRows() {
        TWindowFixture F(WorkedExampleConfig);
        const QLabel& Answer = F.Child<QLabel>("AnswerLab");
        QCheckBox& ShowBad = F.Child<QCheckBox>("ShowBadResultsChB");
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));

        // Room for two variants where the same press finds three.
        const TAnswerView Engine(*F.Window);
        F.Window->Logic->Calculator->ResultsMemoryBudget = 2 * TCraftCalcEngine::PeakBytesPerResult(2);
        F.PressCalc();
        QVERIFY(F.Messages.ErrorReports.empty());
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1"}));
        QCOMPARE(Answer.text(),
                 QStringLiteral("Показаны лучшие 2 из 3 вариантов (по столбцу «Количество»), из "
                                "них неоптимальных: 2 (показаны)"));
        // The better variant of the second row is the first.
        QVERIFY(ShownWords(F.ResultsGrid().model()->index(1, 0).data(Qt::ToolTipRole).toString())
                    .endsWith(QStringLiteral("даёт вариант из списка, не дороже этого (A: 0, B: 2).")));

        F.ClickHeader(1);
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1"}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        QCOMPARE(Answer.text(), QStringLiteral("Показаны лучшие 2 из 3 вариантов (по столбцу «Стоимость», по "
                                               "убыванию), из них неоптимальных: 2 (показаны)"));
        // Beaten by a variant that is not among the rows: the tooltip names it and says so.
        QCOMPARE(ShownWords(F.ResultsGrid().model()->index(1, 0).data(Qt::ToolTipRole).toString()),
                 QStringLiteral(
                     "Неоптимальный вариант: замена одной единицы «A» на «B» даёт вариант не дороже этого "
                     "(A: 0, B: 2), который не вошёл в показанные лучшие."));

        BackgroundWorkStartHook() = [](TCalcProgress& Progress) { Progress.RequestStop(); };
        F.ClickHeader(0);
        F.ClickShowBad();
        BackgroundWorkStartHook() = nullptr;
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1"}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        QVERIFY(ShowBad.isChecked());

        // Without the non-optimal variants the best by cost, descending, is the only optimal one.
        F.ClickShowBad();
        QVERIFY(!ShowBad.isChecked());
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        QCOMPARE(Answer.text(),
                 QStringLiteral("Показан лучший из 3 вариантов (по столбцу «Стоимость», по убыванию), "
                                "из них неоптимальных: 2 (скрыты)"));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // A reagent left out (-1) stays out of the best rows however often they are searched again: by a
    // header click on its column, by the box, after a stop. No work leaves the engine a progress.
    void bestRowsKeepALeftOutReagentOut() {
        TWindowFixture F(Config("Name: R; ServerType: S; UpgradeCost: 20\r\n",
                                "RecipeName: R; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n"
                                "RecipeName: R; RegName: B; CraftPrcnt: 5; UpgradeCost: 25\r\n"
                                "RecipeName: R; RegName: C; CraftPrcnt: 3; UpgradeCost: 10\r\n"));
        const TAnswerView Engine(*F.Window);
        // Without B six variants complete the 30 % to go; room for two.
        F.Window->Logic->Calculator->ResultsMemoryBudget = 2 * TCraftCalcEngine::PeakBytesPerResult(3);
        F.SetLimit(1, QStringLiteral("-1"));
        F.SetAlreadyDone(QStringLiteral("70"));
        F.PressCalc();
        const QStringList Best = {"5 150 0 5 0 0", "6 140 0 4 0 2"};
        QCOMPARE(F.GridRows(), Best);
        // By B, descending: six of B, had B been let in, would come first.
        F.ClickHeader(4);
        F.ClickHeader(4);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("----U-"));
        QCOMPARE(F.GridRows(), Best);
        F.ClickShowBad();
        QCOMPARE(F.GridRows(), Best);
        BackgroundWorkStartHook() = [](TCalcProgress& Progress) { Progress.RequestStop(); };
        F.ClickHeader(0);
        BackgroundWorkStartHook() = nullptr;
        QCOMPARE(F.HeaderMarks(), QStringLiteral("----U-"));
        F.ClickShowBad();
        QCOMPARE(F.GridRows(), Best);
        QVERIFY(Engine->Progress == nullptr);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // The window lists a whole answer up to a fixed size, the same on every machine, and answers a
    // longer one with pages of its best rows; both say exactly how many variants there are.
    void wholeListUpToAFixedSizeAndPagesBeyond() {
        TWindowFixture F(SixSmallReagentsConfig);
        const QLabel& Answer = F.Child<QLabel>("AnswerLab");
        const TAnswerView Engine(*F.Window);
        F.SetAlreadyDone(QStringLiteral("85"));
        F.PressCalc();
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 468044);
        QVERIFY(!Engine->BestOf);
        QCOMPARE(Answer.text(), QStringLiteral("Вариантов: 468 044, из них неоптимальных: 0"));

        F.SetAlreadyDone(QStringLiteral("80"));
        F.PressCalc();
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 1000);
        QVERIFY(Engine->BestOf.has_value());
        QCOMPARE(Answer.text(), QStringLiteral("Показаны лучшие 1 000 из 1 774 932 вариантов (по столбцу "
                                               "«Количество»), из них неоптимальных: 0"));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // With every stock empty the window answers as it did before it had the column: a window whose
    // stocks were typed and then cleared, or set to 0, shows the same rows, tooltips, marks, line and
    // copied text as one whose stocks were never touched, for a whole list and for best rows searched
    // again by cost.
    void emptyStockAnswersAsWithout_data() {
        QTest::addColumn<QString>("Done");
        QTest::newRow("whole list") << QStringLiteral("96");
        QTest::newRow("best rows") << QStringLiteral("0");
    }

    void emptyStockAnswersAsWithout() {
        QFETCH(QString, Done);
        const auto Answer = [&Done](TWindowFixture& F) {
            F.SetAlreadyDone(Done);
            F.PressCalc();
            F.ClickHeader(1);
            const QAbstractItemModel& Model = *F.ResultsGrid().model();
            QStringList Texts = F.GridRows();
            QList<int> Rows;
            for (int Row = 0; Row < Model.rowCount(); ++Row) {
                Rows.push_back(Row);
                for (int Column = 0; Column < Model.columnCount(); ++Column) {
                    const QModelIndex Index = Model.index(Row, Column);
                    Texts << Index.data(Qt::ToolTipRole).toString()
                          << Index.data(Qt::AccessibleDescriptionRole).toString();
                }
            }
            Texts << F.HeaderMarks() << F.Child<QLabel>("AnswerLab").text()
                  << qobject_cast<const TResultsTableModel*>(&Model)->RowsAsText(Rows);
            return Texts;
        };
        TWindowFixture Untouched(SixSmallReagentsConfig);
        const QStringList Expected = Answer(Untouched);
        QVERIFY(Expected.size() > 100);

        TWindowFixture Touched(SixSmallReagentsConfig);
        for (int Row = 0; Row < 6; ++Row) {
            Touched.SetStock(Row, QStringLiteral("3"));
        }
        QVERIFY(Answer(Touched) != Expected);
        for (int Row = 0; Row < 6; ++Row) {
            Touched.SetStock(Row, Row % 2 == 0 ? QString() : QStringLiteral("0"));
        }
        QCOMPARE(Answer(Touched), Expected);
        QVERIFY(Untouched.Messages.ErrorReports.empty());
        QVERIFY(Touched.Messages.ErrorReports.empty());
    }

    // Billions of variants: the grid shows the first page of the best ones and loads the next page,
    // the exact continuation of the order, when the player scrolls to the end, with the keyboard or
    // the wheel; a header click and the check box start again from a first page; "Отмена" of a page
    // keeps the rows loaded.
    void bestRowsLoadAPageAtATimeAsTheGridScrolls() {
        TWindowFixture F(SixSmallReagentsConfig);
        const QLabel& Answer = F.Child<QLabel>("AnswerLab");
        QTableView& Grid = F.ResultsGrid();
        QAbstractItemModel& Model = *Grid.model();
        const TAnswerView Engine(*F.Window);
        // The rows on view against the head of the same order searched at once.
        const auto IsTheHead = [&Engine](std::size_t Rows) {
            TCraftCalcEngine Head;
            Head.Recipe = Engine->Recipe;
            Head.RegsMaxCount = Engine->RegsMaxCount;
            Head.AlreadyDone = Engine->AlreadyDone;
            Head.CalculateBest(Rows, Engine->Order, Engine->BestWithNonOptimal);
            if (Head.Results.size() != Engine->Results.size())
                return false;
            for (std::size_t i = 0; i < Rows; ++i)
                if (!std::ranges::equal(Head.Results[i].RegCounts, Engine->Results[i].RegCounts) ||
                    Head.Results[i].IsBad != Engine->Results[i].IsBad)
                    return false;
            return true;
        };
        // A page down, then Ctrl+End, as the keyboard gives them to the grid.
        const auto ScrollToEnd = [&Grid] {
            QTest::keyClick(&Grid, Qt::Key_PageDown);
            QTest::keyClick(&Grid, Qt::Key_End, Qt::ControlModifier);
        };
        F.SetAlreadyDone(QStringLiteral("0"));
        F.PressCalc();
        QCOMPARE(Model.rowCount(), 1000);
        QVERIFY(
            Answer.text().startsWith(QStringLiteral("Показаны лучшие 1 000 из 4 253 271 038 вариантов ")));

        Grid.setFocus();
        ScrollToEnd();
        QTRY_COMPARE(Model.rowCount(), 2000);
        QVERIFY(
            Answer.text().startsWith(QStringLiteral("Показаны лучшие 2 000 из 4 253 271 038 вариантов ")));
        QVERIFY(IsTheHead(2000));

        // The wheel, a notch at a time from a few rows before the end.
        QScrollBar& Bar = *Grid.verticalScrollBar();
        Bar.setValue(Bar.maximum() - 4);
        for (int Notch = 0; Notch < 10 && Model.rowCount() == 2000; ++Notch) {
            const QPoint Centre = Grid.viewport()->rect().center();
            QWheelEvent Wheel(Centre, Grid.viewport()->mapToGlobal(Centre), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Grid.viewport(), &Wheel);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(Model.rowCount(), 3000);

        // Loss descending, the order no bound used to help: a first page again, then the next one.
        F.ClickHeader(2);
        F.ClickHeader(2);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("--U------"));
        QCOMPARE(Model.rowCount(), 1000);
        QVERIFY(Answer.text().contains(QStringLiteral("(по столбцу «Потери %», по убыванию)")));
        ScrollToEnd();
        QTRY_COMPARE(Model.rowCount(), 2000);
        QVERIFY(IsTheHead(2000));

        // With the non-optimal variants: another first page, marked, and its continuation.
        F.ClickShowBad();
        QCOMPARE(Model.rowCount(), 1000);
        QVERIFY(Engine->BestWithNonOptimal);
        ScrollToEnd();
        QTRY_COMPARE(Model.rowCount(), 2000);
        QVERIFY(IsTheHead(2000));
        QVERIFY(!Answer.text().contains(QStringLiteral("неоптимальные скрыты")));

        // "Отмена" of a page: the rows stay, and the end of the grid loads the page later.
        const QString Line = Answer.text();
        int Stopped = 0;
        BackgroundWorkStartHook() = [&Stopped](TCalcProgress& Progress) {
            ++Stopped;
            Progress.RequestStop();
        };
        Grid.setCurrentIndex(Model.index(0, 0));
        ScrollToEnd();
        QTRY_COMPARE(Stopped, 1);
        BackgroundWorkStartHook() = nullptr;
        QCOMPARE(Model.rowCount(), 2000);
        QCOMPARE(Answer.text(), Line);
        QVERIFY(IsTheHead(2000));
        Grid.setCurrentIndex(Model.index(0, 0));
        ScrollToEnd();
        QTRY_COMPARE(Model.rowCount(), 3000);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // "Отмена" during a calculation: no message, the previous rows and marks stay; the same for a
    // header click, whose order stays. The hook stops the work as the button does, before it starts.
    void cancelledWorkKeepsThePreviousRows() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        F.ClickHeader(1);
        const QStringList Before = F.GridRows();
        QCOMPARE(Before.size(), 3);

        BackgroundWorkStartHook() = [](TCalcProgress& Progress) { Progress.RequestStop(); };
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), Before);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        F.SetAlreadyDone(QStringLiteral("85"));
        F.PressCalc();
        BackgroundWorkStartHook() = nullptr;
        QVERIFY(F.Messages.ErrorReports.empty());
        QCOMPARE(F.GridRows(), Before);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        // The engine kept that answer too: a header click sorts the rows on view.
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1", "2 40 0 0 2"}));

        // The window works on: the next press calculates.
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"3 60 0 0 3", "3 70 1 1 2", "3 80 2 2 1", "3 90 3 3 0"}));
    }

    // Work still running after a moment gets a dialog; its "Отмена" stops the work, and what
    // the work threw comes out on the caller's side.
    void longWorkShowsAProgressDialogThatCancels() {
        TWindowFixture F(WorkedExampleConfig);
        TCalcProgress Progress;
        bool DialogSeen = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            QProgressDialog* Dialog = ShownProgressDialog();
            if (Dialog == nullptr || DialogSeen) {
                return;
            }
            DialogSeen = true;
            QCOMPARE(Dialog->labelText(), QStringLiteral("Расчёт вариантов..."));
            auto* Cancel = Dialog->findChild<QPushButton*>();
            QVERIFY(Cancel != nullptr);
            QCOMPARE(Cancel->text(), QStringLiteral("Отмена"));
            Cancel->click();
        });
        Watch.start(20);
        bool Cancelled = false;
        try {
            RunInBackground(F.Window.get(), QStringLiteral("Расчёт вариантов..."), Progress, [&Progress] {
                while (!Progress.StopRequested()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                Progress.ThrowIfStopRequested();
            });
        } catch (const ECalcCancelled&) {
            Cancelled = true;
        }
        QVERIFY(DialogSeen);
        QVERIFY(Cancelled);
        QVERIFY(ShownProgressDialog() == nullptr);
    }

    // "Отмена" and Escape only ask for the stop: the dialog stays, saying so, until the work has ended,
    // and keys meant for the window meanwhile (a second Return in the percentage field) do nothing.
    void cancelKeepsTheDialogUntilTheWorkHasStopped_data() {
        QTest::addColumn<bool>("ByEscape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelKeepsTheDialogUntilTheWorkHasStopped() {
        QFETCH(bool, ByEscape);
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        const QStringList Before = F.GridRows();

        TLastingWork Lasting(std::chrono::seconds(20), std::chrono::milliseconds(400));
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        Done.setText(QStringLiteral("85"));
        bool Seen = false;
        bool StayedAfterCancel = false;
        QString LabelAfterCancel;
        bool StayedAfterReturn = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            QProgressDialog* Dialog = ShownProgressDialog();
            if (Dialog == nullptr || Seen) {
                return;
            }
            Seen = true;
            if (ByEscape) {
                QTest::keyClick(Dialog, Qt::Key_Escape);
            } else {
                QTest::mouseClick(Dialog->findChild<QPushButton*>(), Qt::LeftButton);
            }
            StayedAfterCancel = Dialog->isVisible();
            LabelAfterCancel = Dialog->labelText();
            QTest::keyClick(&Done, Qt::Key_Return);
            StayedAfterReturn = ShownProgressDialog() == Dialog;
        });
        Watch.start(10);
        QTest::keyClick(&Done, Qt::Key_Return);
        QVERIFY(Seen);
        QVERIFY(StayedAfterCancel);
        QCOMPARE(LabelAfterCancel, QStringLiteral("Остановка..."));
        QVERIFY(StayedAfterReturn);
        QCOMPARE(Lasting.Started, 1);
        QCOMPARE(Lasting.Stopped.load(), 1);
        QVERIFY(ShownProgressDialog() == nullptr);
        QCOMPARE(F.GridRows(), Before);
        QCOMPARE(TAnswerView(*F.Window)->AlreadyDone, (TExactDecimal{90, 0}));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // Input handled in one batch after a busy moment, in the order the player gave it: a Return that
    // ends a limit calculates with that limit at once, and what came with it (a Return in the
    // percentage field, a header click) arrives while that calculation runs and is dropped.
    void inputOfOneBatchIsHandledInItsOrder_data() {
        QTest::addColumn<bool>("WithHeaderClick");
        QTest::newRow("Return in the percentage field") << false;
        QTest::newRow("header click") << true;
    }

    void inputOfOneBatchIsHandledInItsOrder() {
        QFETCH(bool, WithHeaderClick);
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);

        TLastingWork Lasting(std::chrono::milliseconds(600));
        QTableWidget& Editor = F.RegsVLEditor();
        Editor.setCurrentCell(0, TLimitsEditor::LimitColumn);
        Editor.editItem(Editor.item(0, TLimitsEditor::LimitColumn));
        auto* Cell = Editor.findChild<QLineEdit*>();
        QVERIFY(Cell != nullptr);
        Cell->setText(QStringLiteral("1"));
        PostKey(*Cell, Qt::Key_Return);
        if (WithHeaderClick) {
            PostClick(*F.ResultsGrid().horizontalHeader()->viewport(),
                      HeaderSectionCentre(F.ResultsGrid(), 1));
        } else {
            PostKey(F.Child<QLineEdit>("AlreadyDoneEd"), Qt::Key_Return);
        }
        QTRY_COMPARE(Lasting.Started, 1);
        QTRY_VERIFY(!BackgroundWorkRunning());
        // Whatever was still queued has had its turn.
        QTest::qWait(100);
        QCOMPARE(Lasting.Started, 1);
        QVERIFY(F.Messages.ErrorReports.empty());
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"1", "0"}));
        QCOMPARE(TAnswerView(*F.Window)->RegsMaxCount[0], 1);
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1"}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
        QCOMPARE(F.Child<QLabel>("AnswerLab").text(),
                 QStringLiteral("Вариантов: 2, из них неоптимальных: 1 (показаны)"));
    }

    // Enter in the progress dialog does nothing, wherever its focus is: a player's second Enter does
    // not stop the calculation the first began. Only Escape and "Отмена" stop it.
    void secondEnterNeverCancels() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        TLastingWork Lasting(std::chrono::milliseconds(1500));
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        Done.setText(QStringLiteral("85"));
        bool Seen = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            QProgressDialog* Dialog = ShownProgressDialog();
            if (Dialog == nullptr || Seen) {
                return;
            }
            Seen = true;
            auto* Cancel = Dialog->findChild<QPushButton*>();
            QTest::keyClick(Cancel, Qt::Key_Return);
            QTest::keyClick(Cancel, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(Dialog, Qt::Key_Return);
        });
        Watch.start(10);
        QTest::keyClick(&Done, Qt::Key_Return);
        QVERIFY(Seen);
        QCOMPARE(Lasting.Stopped.load(), 0);
        QCOMPARE(TAnswerView(*F.Window)->AlreadyDone, (TExactDecimal{85, 0}));
        QCOMPARE(F.GridRows().size(), 4);
    }

    // The box's state and the grid agree however the box changes: a click, Space, a screen reader's
    // toggle or press (the accessible actions a reader offers), or code.
    void showBadBoxIsFollowedByAnyRoute_data() {
        QTest::addColumn<QString>("Route");
        for (const char* Route : {"mouse", "Space", "accessible toggle", "accessible press", "setChecked"}) {
            QTest::newRow(Route) << QString::fromLatin1(Route);
        }
    }

    void showBadBoxIsFollowedByAnyRoute() {
        QFETCH(QString, Route);
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCheckBox& Box = F.Child<QCheckBox>("ShowBadResultsChB");
        const auto Change = [&] {
            if (Route == QLatin1String("mouse")) {
                QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(6, Box.height() / 2));
            } else if (Route == QLatin1String("Space")) {
                QTest::keyClick(&Box, Qt::Key_Space);
            } else if (Route == QLatin1String("setChecked")) {
                Box.setChecked(!Box.isChecked());
            } else {
                QAccessibleActionInterface* Actions =
                    QAccessible::queryAccessibleInterface(&Box)->actionInterface();
                Actions->doAction(Route == QLatin1String("accessible toggle")
                                      ? QAccessibleActionInterface::toggleAction()
                                      : QAccessibleActionInterface::pressAction());
            }
        };
        Change();
        QTRY_VERIFY(Box.isChecked());
        QCOMPARE(F.GridRows().size(), 3);
        Change();
        QTRY_VERIFY(!Box.isChecked());
        QCOMPARE(F.GridRows().size(), 1);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // While work runs the box takes no change, from a screen reader's actions either; once the work
    // has returned, the box says what the rows were chosen by.
    void showBadBoxRefusesChangesDuringWork_data() {
        QTest::addColumn<bool>("BestRows");
        QTest::newRow("calculation") << false;
        QTest::newRow("best-rows search") << true;
    }

    void showBadBoxRefusesChangesDuringWork() {
        QFETCH(bool, BestRows);
        TWindowFixture F(WorkedExampleConfig);
        const TAnswerView Engine(*F.Window);
        QCheckBox& Box = F.Child<QCheckBox>("ShowBadResultsChB");
        F.SetAlreadyDone(QStringLiteral("90"));
        if (BestRows) {
            // Room for two of the three variants: the box searches the best ones again.
            F.Window->Logic->Calculator->ResultsMemoryBudget = 2 * TCraftCalcEngine::PeakBytesPerResult(2);
            F.PressCalc();
            QVERIFY(Engine->BestOf.has_value());
        }
        TLastingWork Lasting(std::chrono::milliseconds(1500));
        bool Seen = false;
        bool ChangedDuringWork = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (Seen || ShownProgressDialog() == nullptr) {
                return;
            }
            Seen = true;
            const bool Before = Box.isChecked();
            QAccessibleActionInterface* Actions =
                QAccessible::queryAccessibleInterface(&Box)->actionInterface();
            Actions->doAction(QAccessibleActionInterface::toggleAction());
            ChangedDuringWork = Box.isChecked() != Before;
            // A press clicks a moment later, still during the work.
            Actions->doAction(QAccessibleActionInterface::pressAction());
        });
        Watch.start(10);
        if (BestRows) {
            F.ClickShowBad();
        } else {
            F.PressCalc();
        }
        QVERIFY(Seen);
        QVERIFY(!ChangedDuringWork);
        QTest::qWait(300);
        QCOMPARE(Box.isChecked(), BestRows);
        QCOMPARE(F.GridRows().size(), BestRows ? 2 : 1);
        if (BestRows) {
            QVERIFY(Engine->BestWithNonOptimal);
        }
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // After a stopped header click or check box, the keyboard focus is where it was before.
    void focusReturnsAfterStoppedWork_data() {
        QTest::addColumn<bool>("ByBox");
        QTest::newRow("header click") << false;
        QTest::newRow("check box") << true;
    }

    void focusReturnsAfterStoppedWork() {
        QFETCH(bool, ByBox);
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        const TAnswerView Engine(*F.Window);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        if (ByBox) {
            F.Window->Logic->Calculator->ResultsMemoryBudget = 2 * TCraftCalcEngine::PeakBytesPerResult(2);
        }
        F.PressCalc();
        QCheckBox& Box = F.Child<QCheckBox>("ShowBadResultsChB");
        QWidget& Focused = ByBox ? static_cast<QWidget&>(Box) : F.ResultsGrid();
        Focused.setFocus();
        QTRY_VERIFY(Focused.hasFocus());
        const QStringList Before = F.GridRows();

        TLastingWork Lasting(std::chrono::seconds(20));
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (QProgressDialog* Dialog = ShownProgressDialog(); Dialog != nullptr && Lasting.Stopped == 0) {
                QTest::keyClick(Dialog, Qt::Key_Escape);
            }
        });
        Watch.start(10);
        if (ByBox) {
            QTest::keyClick(&Box, Qt::Key_Space);
        } else {
            F.ClickHeader(1);
        }
        QCOMPARE(Lasting.Stopped.load(), 1);
        QCOMPARE(F.GridRows(), Before);
        QTRY_VERIFY(Focused.hasFocus());
        QCOMPARE(QApplication::focusWidget(), &Focused);
    }

    // A report from another thread (a document viewer that failed) that arrives during work waits
    // for the work to end: over the progress dialog, a modal box would hold the dialog until closed.
    void reportFromAnotherThreadWaitsForTheWork() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        std::vector<bool> ShownDuringWork;
        UserMessages::ErrorReportSink() = [&](const std::string& Text) {
            F.Messages.ErrorReports.push_back(Text);
            ShownDuringWork.push_back(BackgroundWorkRunning() || ShownProgressDialog() != nullptr);
        };
        TLastingWork Lasting(std::chrono::milliseconds(1000));
        bool Seen = false;
        // Joined only after the work, as the watching thread of a viewer is never joined with the
        // window's: ThreadSanitizer sees whatever reads the report's event without the report's lock.
        std::thread Watcher;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (Seen || ShownProgressDialog() == nullptr) {
                return;
            }
            Seen = true;
            Watcher = std::thread([] { FailedProcessSink()("Программа просмотра завершилась с ошибкой."); });
        });
        Watch.start(10);
        F.PressCalc();
        Watcher.join();
        QVERIFY(Seen);
        QTRY_COMPARE(F.Messages.ErrorReports.size(), std::size_t{1});
        QCOMPARE(ShownDuringWork, std::vector<bool>{false});
        QCOMPARE(F.GridRows().size(), 1);
    }

    // Closing the window while work runs asks the work to stop, and the window goes once it has.
    void closingDuringWorkStopsTheWorkThenCloses() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        TLastingWork Lasting(std::chrono::seconds(20), std::chrono::milliseconds(200));
        bool Seen = false;
        bool StayedAfterClose = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (Seen || ShownProgressDialog() == nullptr) {
                return;
            }
            Seen = true;
            F.Window->close();
            StayedAfterClose = F.Window->isVisible();
        });
        Watch.start(10);
        F.PressCalc();
        QVERIFY(Seen);
        QVERIFY(StayedAfterClose);
        QCOMPARE(Lasting.Stopped.load(), 1);
        QTRY_VERIFY(!F.Window->isVisible());
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // An error that leaves a handler is reported through the general error report, and the window
    // goes on: the button calculates again and a header click sorts.
    void handlersCatchTheirErrorsAndTheWindowGoesOn() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        emit F.ResultsGrid().horizontalHeader()->sectionClicked(-1);
        F.SetLimit(0, QStringLiteral("x"));
        F.PressCalc();
        QCOMPARE(F.Messages.ErrorReports,
                 (std::vector<std::string>{"TMainF.ResultsGridHeaderClick - incorrect index (<0)",
                                           "\"x\" is an invalid integer"}));
        F.SetLimit(0, QStringLiteral("0"));
        F.PressCalc();
        F.ClickHeader(1);
        F.ClickHeader(1);
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1", "2 40 0 0 2"}));
        QCOMPARE(F.Messages.ErrorReports.size(), std::size_t{2});
    }

    // Enter in the percentage field calculates, and so does Enter that ends the typing of a limit.
    void enterCalculates() {
        TWindowFixture F(WorkedExampleConfig);
        F.ClickShowBad();
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        Done.setText(QStringLiteral("90"));
        QTest::keyClick(&Done, Qt::Key_Return);
        QCOMPARE(F.GridRows().size(), 3);
        QVERIFY(F.Child<QPushButton>("CalcBut").isDefault());

        QTableWidget& Editor = F.RegsVLEditor();
        Editor.setCurrentCell(0, TLimitsEditor::LimitColumn);
        Editor.editItem(Editor.item(0, TLimitsEditor::LimitColumn));
        auto* Cell = Editor.findChild<QLineEdit*>();
        QVERIFY(Cell != nullptr);
        Cell->selectAll();
        QTest::keyClicks(Cell, QStringLiteral("1"));
        QTest::keyClick(Cell, Qt::Key_Return);
        QTRY_COMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1"}));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // What a screen reader finds and does: each control by its role and Russian name, with a
    // description where the label says too little; the limits, the grid's header and rows and the
    // line below the grid read; the percentage typed, "Считать!" pressed and the box toggled through
    // the accessible text and actions a reader uses.
    void screenReaderFindsAndOperatesTheWindow() {
        TWindowFixture F(WorkedExampleConfig);
        const auto Accessible = [](QObject& Object) {
            QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(&Object);
            if (Interface == nullptr) {
                qFatal("%s has no accessible interface", qPrintable(Object.objectName()));
            }
            return Interface;
        };
        const struct {
            const char* Object;
            QAccessible::Role Role;
            const char* Name;
        } Controls[] = {
            {"ServerTypeCB", QAccessible::ComboBox, "Тип сервера"},
            {"RecipeCB", QAccessible::ComboBox, "Рецепт"},
            {"RegsVLEditor", QAccessible::Table, "Ограничения реагентов"},
            {"AlreadyDoneEd", QAccessible::EditableText, "Сколько % уже есть"},
            {"CalcBut", QAccessible::Button, "Считать!"},
            {"ShowBadResultsChB", QAccessible::CheckBox, "Показывать неоптимальные варианты"},
            {"ResultsGrid", QAccessible::Table, "Варианты"},
        };
        for (const auto& Control : Controls) {
            QAccessibleInterface* Interface = Accessible(F.Child<QWidget>(Control.Object));
            QCOMPARE(Interface->role(), Control.Role);
#ifndef Q_OS_WIN
            // Qt on Linux names a drop-down list by its selected entry, as readers there expect.
            if (Control.Role == QAccessible::ComboBox) {
                QCOMPARE(Interface->text(QAccessible::Name),
                         qobject_cast<QComboBox*>(Interface->object())->currentText());
                continue;
            }
#endif
            QCOMPARE(Interface->text(QAccessible::Name), QString::fromUtf8(Control.Name));
            QVERIFY2(!Interface->text(QAccessible::Description).isEmpty(), Control.Object);
        }
        // Each field is labelled by the label in front of it.
        const char* const Labelled[][2] = {{"ServerTypeCB", "Тип сервера:"},
                                           {"RecipeCB", "Рецепт:"},
                                           {"AlreadyDoneEd", "Сколько % уже есть:"}};
        for (const auto& [Object, Label] : Labelled) {
            const auto Relations = Accessible(F.Child<QWidget>(Object))->relations(QAccessible::Label);
            QCOMPARE(Relations.size(), 1);
            QCOMPARE(Relations[0].first->text(QAccessible::Name), QString::fromUtf8(Label));
        }
        QAccessibleTableInterface* Limits = Accessible(F.RegsVLEditor())->tableInterface();
        QCOMPARE(Limits->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("A"));
        QCOMPARE(Limits->cellAt(0, TLimitsEditor::LimitColumn)->text(QAccessible::Name), QStringLiteral("0"));
        QCOMPARE(Limits->cellAt(0, TLimitsEditor::LimitColumn)->text(QAccessible::Description),
                 QStringLiteral("Наибольшее количество реагента «A»: 0 — выбирает калькулятор, -1 — не "
                                "использовать."));
        QCOMPARE(Limits->cellAt(0, TLimitsEditor::StockColumn)->text(QAccessible::Name), QString());
        QCOMPARE(Limits->cellAt(0, TLimitsEditor::StockColumn)->text(QAccessible::Description),
                 QStringLiteral("Сколько единиц реагента «A» уже есть: их не нужно покупать, стоимость "
                                "считает только недостающие. Пусто — нет ни одной."));

        auto& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        Accessible(Done)->editableTextInterface()->replaceText(0, static_cast<int>(Done.text().size()),
                                                               QStringLiteral("90"));
        QCOMPARE(Done.text(), QStringLiteral("90"));
        Accessible(F.Child<QWidget>("CalcBut"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));

        QAccessibleInterface* Grid = Accessible(F.ResultsGrid());
        QStringList Headers;
        QString FirstDescription;
        for (int I = 0; I < Grid->childCount(); ++I) {
            QAccessibleInterface* Child = Grid->child(I);
            if (Child->role() == QAccessible::ColumnHeader) {
                Headers << Child->text(QAccessible::Name);
                if (FirstDescription.isEmpty()) {
                    FirstDescription = Child->text(QAccessible::Description);
                }
            }
        }
        QCOMPARE(Headers, QStringList({"Количество", "Стоимость", "Потери %", "A", "B"}));
        QCOMPARE(FirstDescription, QStringLiteral("Список упорядочен по этому столбцу, по возрастанию."));
        QStringList FirstRow;
        for (int Column = 0; Column < 5; ++Column) {
            FirstRow << Grid->tableInterface()->cellAt(0, Column)->text(QAccessible::Name);
        }
        QCOMPARE(FirstRow, QStringList({"2", "40", "0", "0", "2"}));
        QAccessibleInterface* Answer = Accessible(F.Child<QLabel>("AnswerLab"));
        QCOMPARE(Answer->text(QAccessible::Name),
                 QStringLiteral("Вариантов: 3, из них неоптимальных: 2 (скрыты)"));
        QCOMPARE(Answer->text(QAccessible::Description), QStringLiteral("Итог расчёта"));

        Accessible(F.Child<QWidget>("ShowBadResultsChB"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(F.GridRows().size(), 3);
        // A cell's text names its column; a non-optimal row says why once, at its end, as the current
        // cell enters it, and not with each cell's description.
        QCOMPARE(Grid->tableInterface()->cellAt(1, 0)->textInterface()->text(0, -1),
                 QStringLiteral("Количество: 2"));
        QCOMPARE(Grid->tableInterface()->cellAt(1, 0)->text(QAccessible::Description), QString());
        F.ResultsGrid().setCurrentIndex(F.ResultsGrid().model()->index(0, 0));
        F.ResultsGrid().setCurrentIndex(F.ResultsGrid().model()->index(1, 0));
        QVERIFY(Grid->tableInterface()->cellAt(1, 4)->textInterface()->text(0, -1).startsWith(
            QStringLiteral("B: 1. Неоптимальный вариант")));
        QCOMPARE(Answer->text(QAccessible::Name),
                 QStringLiteral("Вариантов: 3, из них неоптимальных: 2 (показаны)"));
    }

    // Six reagents in the shortest window bring a vertical scroll bar into the limits editor: the
    // price column gives way to it, whole, and no horizontal scroll bar appears.
    void limitsEditorFitsSixReagents() {
        TWindowFixture F(
            Config("Name: Шесть; ServerType: S\r\n",
                   "RecipeName: Шесть; RegName: A; CraftPrcnt: 6\r\nRegName: B; CraftPrcnt: 5\r\n"
                   "RegName: C; CraftPrcnt: 4\r\nRegName: D; CraftPrcnt: 3\r\n"
                   "RegName: E; CraftPrcnt: 2\r\nRegName: F; CraftPrcnt: 1\r\n"));
        F.Window->resize(F.Window->width(), F.Window->minimumHeight());
        QTableWidget& Editor = F.RegsVLEditor();
        QCOMPARE(Editor.rowCount(), 6);
        QTRY_VERIFY(Editor.verticalScrollBar()->isVisible());
        QVERIFY(!Editor.horizontalScrollBar()->isVisible());
        QCOMPARE(Editor.columnWidth(TLimitsEditor::NameColumn), 150);
        QCOMPARE(Editor.columnWidth(TLimitsEditor::LimitColumn), 196);
        constexpr int Last = TLimitsEditor::PriceColumn;
        QTRY_COMPARE(Editor.columnViewportPosition(Last) + Editor.columnWidth(Last),
                     Editor.viewport()->width());
        // Still room for the largest stock and the lowest price there are.
        QVERIFY(Editor.columnWidth(TLimitsEditor::StockColumn) >=
                Editor.fontMetrics().horizontalAdvance(QStringLiteral("2147483647")) + 8);
        QVERIFY(Editor.columnWidth(Last) >=
                Editor.fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 8);
    }

    // Loader messages quote names and values as they are: tags show as tags.
    void messageBoxesShowPlainText() {
        const std::string Text = "Неизвестный элемент <b>Name</b> в структуре файла C:\\a&b\\config.ini";
        const auto Box = UserMessages::MakeErrorBox(Text);
        QCOMPARE(Box->textFormat(), Qt::PlainText);
        QCOMPARE(Box->text(), QString::fromStdString(Text));
        QCOMPARE(Box->windowTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(Box->icon(), QMessageBox::Critical);
        QCOMPARE(Box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        const auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(Label != nullptr);
        QCOMPARE(Label->textFormat(), Qt::PlainText);
    }

    void acceptedInputReachesTheEngine() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetLimit(0, QStringLiteral("-5"));
        F.SetLimit(1, QStringLiteral(" $A"));
        // A stock of blanks is none, as an empty one is.
        F.SetStock(0, QStringLiteral(" "));
        F.SetStock(1, QStringLiteral("7"));
        F.SetAlreadyDone(QStringLiteral(" 12,5 "));
        F.PressCalc();
        QVERIFY(F.Messages.ErrorReports.empty());
        QCOMPARE(TAnswerView(*F.Window)->AlreadyDone, (TExactDecimal{125, 1}));
        QCOMPARE(TAnswerView(*F.Window)->RegsMaxCount, ALongInts({-5, 10}));
        QCOMPARE(TAnswerView(*F.Window)->RegsStock, ALongInts({0, 7}));
    }

    void calculationPutsTheSortMarkBackOnTheFirstColumn() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        F.ClickHeader(2);
        F.ClickHeader(2);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("--U--"));
        F.PressCalc();
        const auto& Model = dynamic_cast<const TResultsTableModel&>(*F.ResultsGrid().model());
        QCOMPARE(Model.SortColumn(), 0);
        QVERIFY(!Model.SortDescending());
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));
    }

    // Under the page the window says how many variants the answer holds and how many of them are
    // non-optimal, or why there are none; a new selection clears it with the grid.
    void answerLineCountsTheVariantsOrSaysWhyThereAreNone_data() {
        QTest::addColumn<QString>("Limit0");
        QTest::addColumn<QString>("Limit1");
        QTest::addColumn<QString>("Done");
        QTest::addColumn<QString>("Line");
        QTest::newRow("variants") << "0"
                                  << "0"
                                  << "90"
                                  << "Вариантов: 3, из них неоптимальных: 2 (скрыты)";
        QTest::newRow("none non-optimal") << "0"
                                          << "-1"
                                          << "90"
                                          << "Вариантов: 1, из них неоптимальных: 0";
        QTest::newRow("complete") << "0"
                                  << "0"
                                  << "100"
                                  << "Вариантов нет: предмет уже готов (100 % или больше).";
        QTest::newRow("all left out") << "-1"
                                      << "-1"
                                      << "0"
                                      << "Вариантов нет: все реагенты исключены (количество -1).";
        QTest::newRow("limits too small")
            << "1"
            << "1"
            << "0"
            << "Вариантов нет: ни одно сочетание реагентов в пределах заданных количеств не завершает крафт.";
    }

    void answerLineCountsTheVariantsOrSaysWhyThereAreNone() {
        QFETCH(QString, Limit0);
        QFETCH(QString, Limit1);
        QFETCH(QString, Done);
        QFETCH(QString, Line);
        TWindowFixture F(WorkedExampleConfig);
        const QLabel& Answer = F.Child<QLabel>("AnswerLab");
        QCOMPARE(Answer.text(), QString());
        F.SetLimit(0, Limit0);
        F.SetLimit(1, Limit1);
        F.SetAlreadyDone(Done);
        F.PressCalc();
        QCOMPARE(Answer.text(), Line);
        QVERIFY(Answer.isVisible());
        // The line is below the page, whole: a longer one takes its lines from the page's height.
        QTRY_VERIFY(Answer.height() >= Answer.heightForWidth(Answer.width()));
        QCOMPARE(F.Child<QWidget>("MainFPager").width(), DesignedPage.width());
        if (Line.endsWith(QStringLiteral("(скрыты)"))) {
            F.ClickShowBad();
            QCOMPARE(Answer.text(), QStringLiteral("Вариантов: 3, из них неоптимальных: 2 (показаны)"));
        }
        F.Choose(F.RecipeCB(), 0);
        QCOMPARE(Answer.text(), QString());
    }

    void answerLineForARecipeWithoutReagents() {
        TWindowFixture F(Config("Name: Щит; ServerType: PvP\r\n", "RecipeName: Меч; RegName: S\r\n"));
        F.PressCalc();
        QCOMPARE(F.Child<QLabel>("AnswerLab").text(),
                 QStringLiteral("Вариантов нет: у рецепта нет реагентов."));
    }

    // The checker's text ends with the window's line below the grid, for the same configuration and
    // inputs: a list with its non-optimal rows hidden or shown, an empty answer, best rows.
    void answerLineIsTheCheckersClosingLine() {
        struct TCase {
            QString Done;
            bool ShowBad;
            std::vector<std::string> Extra;
            // Room for this many rows, when not 0: the window shows the best of them.
            std::uint64_t RoomForRows;
        };
        const TCase Cases[] = {{QStringLiteral("90"), false, {}, 0},
                               {QStringLiteral("90"), true, {"--all"}, 0},
                               {QStringLiteral("100"), false, {}, 0},
                               {QStringLiteral("90"), false, {}, 2},
                               {QStringLiteral("90"), true, {"--all"}, 2}};
        for (const TCase& Case : Cases) {
            TWindowFixture F(WorkedExampleConfig);
            if (Case.RoomForRows > 0) {
                F.Window->Logic->Calculator->ResultsMemoryBudget =
                    Case.RoomForRows * TCraftCalcEngine::PeakBytesPerResult(2);
            }
            F.SetAlreadyDone(Case.Done);
            if (Case.ShowBad) {
                F.ClickShowBad();
            }
            F.PressCalc();
            const QString Line = F.Child<QLabel>("AnswerLab").text();
            std::vector<std::string> Argv{
                QF_CLI_PATH, "calc",
                "--config",  F.Dir.filePath(QStringLiteral("configs/config.ini")).toStdString(),
                "--server",  "Classic",
                "--recipe",  "Меч",
                "--done",    Case.Done.toStdString()};
            if (Case.RoomForRows > 0) {
                QVERIFY(Line.startsWith(QStringLiteral("Показан")));
                // As many as the window's search kept, so that both met the same variants.
                Argv.insert(Argv.end(), {"--top", std::to_string(Case.RoomForRows)});
            }
            Argv.insert(Argv.end(), Case.Extra.begin(), Case.Extra.end());
            const TProgramRun Run = RunProgram(Argv);
            QCOMPARE(Run.ExitStatus, 0);
            std::string Last = Run.Out;
            if (!Last.empty() && Last.back() == '\n') {
                Last.pop_back();
            }
            Last = Last.substr(Last.rfind('\n') + 1);
            QCOMPARE(QString::fromStdString(Last), Line);
        }
    }

    void configurationWithoutRecipes() {
        TWindowFixture F(Header);
        QCOMPARE(F.ServerTypeCB().count(), 0);
        QCOMPARE(F.RecipeCB().count(), 0);
        QCOMPARE(F.EditorColumn(0), QStringList({""}));
        F.PressCalc();
        QCOMPARE(F.Messages.ErrorReports, std::vector<std::string>{"Не выбран тип сервера или рецепт."});
        QCOMPARE(F.ResultsGrid().model()->rowCount(), 0);
        // The program goes on after the report.
        QVERIFY(F.Window->isVisible());
    }

    void failedLoadClosesTheWindow() {
        TWindowFixture F("");
        QCOMPARE(F.Messages.LoaderErrors.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(F.Messages.LoaderErrors[0])
                    .startsWith(QStringLiteral("Не удалось открыть файл ")));
        QVERIFY(F.Window->ConfigLoadFailed());
        QTRY_VERIFY(!F.Window->isVisible());
        QCOMPARE(F.ServerTypeCB().count(), 0);
    }

    // quit() while work runs (as the system asks at the end of a session): the work is asked to stop,
    // and the program quits once it has returned. Runs the application's own event loop.
    void quitDuringWorkStopsTheWorkThenQuits() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        TLastingWork Lasting(std::chrono::seconds(20), std::chrono::milliseconds(200));
        bool Seen = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (!Seen && ShownProgressDialog() != nullptr) {
                Seen = true;
                QCoreApplication::quit();
            }
        });
        Watch.start(10);
        QTimer::singleShot(0, F.Window.get(), [&F] { F.PressCalc(); });
        // A quit that is lost leaves the loop running: the test ends it, failing.
        QTimer::singleShot(15000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(Seen);
        QCOMPARE(Lasting.Stopped.load(), 1);
        QVERIFY(!F.Window->isVisible());
        QVERIFY(!BackgroundWorkRunning());
    }

    // The program quitting while work runs: the work is asked to stop and awaited, and the press ends
    // as a stopped one. Last in the suite: once quit, no event loop of this process runs again.
    void quittingDuringWorkStopsAndAwaitsTheWork() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        TLastingWork Lasting(std::chrono::seconds(20));
        bool Seen = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (!Seen && ShownProgressDialog() != nullptr) {
                Seen = true;
                QCoreApplication::exit(0);
            }
        });
        Watch.start(10);
        F.PressCalc();
        QVERIFY(Seen);
        QCOMPARE(Lasting.Stopped.load(), 1);
        QVERIFY(!BackgroundWorkRunning());
        QVERIFY(F.Messages.ErrorReports.empty());
    }
};

QF_UI_TEST_MAIN(TMainFormTest)
#include "MainForm_test.moc"
