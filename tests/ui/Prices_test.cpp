#include "UiTestSupport.h"
#include "common/ProgramRun.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

// The player's own prices in the limits editor, typed, pasted, emptied and refused; the configuration
// read again while the program runs; a broken file at start-up.

namespace {

// The worked example: A of 6 % at 30, B of 5 % at the recipe's 20 (its row says -1).
// From 90 %: (0, 2) at 40, (1, 1) at 50 and (2, 0) at 60, the last two non-optimal.
const std::string Worked = WorkedExampleConfig;

std::string ConfigWith(const std::string& Recipes, const std::string& Regs) {
    return "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Recipes]\r\n" + Recipes +
           "[RecipesRegs]\r\n" + Regs;
}

void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
}

// Each key to whatever has the keyboard then: the first one opens a cell's editor.
void TypeText(const QString& Text) {
    for (const QChar Char : Text) {
        QTest::keyClick(QApplication::focusWidget(), Char.toLatin1());
    }
}

QString AnswerLine(const TWindowFixture& F) {
    return F.Window->findChild<QLabel*>(QStringLiteral("AnswerLab"))->text();
}

// The price cell of Row, with what it shows of being changed: "35 B в config.ini: 20", or "20".
QString PriceCell(const TWindowFixture& F, int Row) {
    const QTableWidgetItem& Item = *F.RegsVLEditor().item(Row, TLimitsEditor::PriceColumn);
    QString Text = Item.text();
    if (Item.font().bold()) {
        Text += QStringLiteral(" B");
    }
    if (!Item.toolTip().isEmpty()) {
        Text += QLatin1Char(' ') + Item.toolTip();
    }
    return Text;
}

// Focuses the editor's cell of Row and Column as a click does, the editor itself having the keyboard.
void FocusCell(TWindowFixture& F, int Row, int Column) {
    QTableWidget& Editor = F.RegsVLEditor();
    Editor.setFocus();
    Editor.setCurrentCell(Row, Column);
}

} // namespace

class TPricesTest final : public QObject {
    Q_OBJECT

private slots:
    // The editor shows each reagent's % as the file writes it and the price in use, the recipe's own
    // where the row says -1; every price as configured answers as before there was a price column.
    void pricesStartAsTheConfigurationHasThem() {
        TWindowFixture F(ConfigWith("Name: R; ServerType: S; UpgradeCost: 7\r\n",
                                    "RecipeName: R; RegName: A; CraftPrcnt: 0,618; UpgradeCost: 300\r\n"
                                    "RegName: B; CraftPrcnt: 12,50; UpgradeCost: -1\r\n"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::NameColumn), QStringList({"B", "A"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PrcntColumn), QStringList({"12,5", "0,618"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"7", "300"}));
        QCOMPARE(PriceCell(F, 0), QStringLiteral("7"));
        const QTableWidgetItem& Prcnt = *F.RegsVLEditor().item(0, TLimitsEditor::PrcntColumn);
        QVERIFY(!(Prcnt.flags() & Qt::ItemIsEditable));
        QVERIFY(F.Messages.LoaderErrors.empty());
    }

    // Typed with real keys, a price makes the weaker reagent dearer: the cheapest row changes and the
    // variants the file's prices made non-optimal are optimal, shown without the box. Until "Считать!"
    // the line says the inputs changed; the cell says what the file has.
    void aTypedPriceIsThePriceOfEveryFigure() {
        TWindowFixture F(Worked);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        FocusCell(F, 1, TLimitsEditor::PriceColumn);
        TypeText(QStringLiteral("35"));
        Press(Qt::Key_Tab);
        QCOMPARE(PriceCell(F, 1), QStringLiteral("35 B в config.ini: 20"));
        QVERIFY(
            AnswerLine(F).startsWith(QStringLiteral("Ответ для 90 %; ввод изменён — нажмите «Считать!».")));
        // Enter in a price calculates, as in a limit.
        FocusCell(F, 1, TLimitsEditor::PriceColumn);
        TypeText(QStringLiteral("35"));
        Press(Qt::Key_Return);
        QCOMPARE(F.GridRows(), QStringList({"2 70 0 0 2", "2 65 1 1 1", "2 60 2 2 0"}));
        QCOMPARE(AnswerLine(F), QStringLiteral("Вариантов: 3, из них неоптимальных: 0"));
        F.ClickHeader(1);
        QCOMPARE(F.GridRows().first(), QStringLiteral("2 60 2 2 0"));
        QVERIFY(F.Messages.ErrorReports.empty());

        // At the file's price again (typed or emptied) the cell is plain, and the answer the file's.
        FocusCell(F, 1, TLimitsEditor::PriceColumn);
        TypeText(QStringLiteral("020"));
        Press(Qt::Key_Tab);
        QCOMPARE(PriceCell(F, 1), QStringLiteral("020"));
        FocusCell(F, 1, TLimitsEditor::PriceColumn);
        Press(Qt::Key_F2);
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Tab);
        QCOMPARE(PriceCell(F, 1), QStringLiteral("20"));
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        QCOMPARE(AnswerLine(F), QStringLiteral("Вариантов: 3, из них неоптимальных: 2 (скрыты)"));
    }

    // A price that is not a whole number is refused at "Считать!" naming its reagent, and the answer
    // stays; choosing the recipe again forgets a typed price.
    void aMalformedPriceIsRefusedAndAChoiceForgetsPrices() {
        TWindowFixture F(Worked);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        F.SetPrice(0, QStringLiteral("2,5"));
        F.PressCalc();
        QCOMPARE(F.Messages.ErrorReports,
                 std::vector<std::string>{"Цена реагента «A» должна быть целым числом: «2,5»."});
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2"}));
        F.SetPrice(0, QStringLiteral("-2147483648"));
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 -2147483628 1 1 1", "2 -4294967296 2 2 0"}));
        TWindowFixture::Choose(F.RecipeCB(), 0);
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"30", "20"}));
        QCOMPARE(F.GridRows(), QStringList());
    }

    // Ctrl+V on a cell, or while a cell is typed, puts a copied column down from there; a block fills
    // the next columns too; one bad value refuses the whole paste and changes nothing.
    void aPastedColumnFillsTheCellsDown() {
        TWindowFixture F(Worked);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        QClipboard& Clipboard = *QGuiApplication::clipboard();

        Clipboard.setText(QStringLiteral("35\r\n25\r\n"));
        FocusCell(F, 0, TLimitsEditor::PriceColumn);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"35", "25"}));
        QCOMPARE(PriceCell(F, 1), QStringLiteral("25 B в config.ini: 20"));

        // A block of limit, stock and price; an empty stock or price between tabs is none or the file's.
        Clipboard.setText(QStringLiteral("1\t2\t40\n3\t\t\n"));
        FocusCell(F, 0, TLimitsEditor::LimitColumn);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"1", "3"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), QStringList({"2", ""}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"40", "20"}));

        // Blanks part the columns of a text without tabs; lines past the last row are left out.
        Clipboard.setText(QStringLiteral("7  8\n9 10\n11 12\n"));
        FocusCell(F, 0, TLimitsEditor::StockColumn);
        TypeText(QStringLiteral("5"));
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), QStringList({"7", "9"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"8", "10"}));
        QVERIFY(F.Messages.ErrorReports.empty());

        const struct {
            QString Text;
            int Column;
            std::string Message;
        } Refused[] = {
            {QStringLiteral("4\nx\n"), TLimitsEditor::LimitColumn,
             "Ничего не вставлено: «x» в строке 2 вставляемого текста (реагент «B») — не целое число."},
            {QStringLiteral("1\n-1\n"), TLimitsEditor::StockColumn,
             "Ничего не вставлено: «-1» в строке 2 вставляемого текста (реагент «B») — запас не может быть "
             "отрицательным."},
            {QStringLiteral("\t5\n"), TLimitsEditor::LimitColumn,
             "Ничего не вставлено: «» в строке 1 вставляемого текста (реагент «A») — пустое значение, а "
             "предел "
             "нужен."},
        };
        for (const auto& Case : Refused) {
            F.Messages.ErrorReports.clear();
            const QStringList Before[] = {F.EditorColumn(TLimitsEditor::LimitColumn),
                                          F.EditorColumn(TLimitsEditor::StockColumn),
                                          F.EditorColumn(TLimitsEditor::PriceColumn)};
            Clipboard.setText(Case.Text);
            FocusCell(F, 0, Case.Column);
            Press(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(F.Messages.ErrorReports, std::vector<std::string>{Case.Message});
            QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), Before[0]);
            QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), Before[1]);
            QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), Before[2]);
        }
        // A single line typed into a cell being edited is pasted there, as text is.
        Clipboard.setText(QStringLiteral("6"));
        FocusCell(F, 1, TLimitsEditor::LimitColumn);
        TypeText(QStringLiteral("1"));
        Press(Qt::Key_V, Qt::ControlModifier);
        Press(Qt::Key_Tab);
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"1", "16"}));
    }

    // The window's rows at the player's prices are the checker's with --price, in its order.
    void thePricesGiveTheCheckersRows() {
        const struct {
            QStringList Prices;
            bool ShowBad;
            std::vector<std::string> Extra;
        } Cases[] = {
            {{"", "35"}, false, {"--price", "-", "--price", "35"}},
            {{"-5", ""}, true, {"--all", "--price", "-5"}},
            {{"0", "0"}, true, {"--all", "--price", "0", "--price", "0"}},
        };
        for (const auto& Case : Cases) {
            TWindowFixture F(Worked);
            F.SetAlreadyDone(QStringLiteral("90"));
            for (int Row = 0; Row < Case.Prices.size(); ++Row) {
                F.SetPrice(Row, Case.Prices[Row]);
            }
            if (Case.ShowBad) {
                F.ClickShowBad();
            }
            F.PressCalc();
            std::vector<std::string> Argv{
                QF_CLI_PATH, "calc",
                "--config",  F.Dir.filePath(QStringLiteral("configs/config.ini")).toStdString(),
                "--server",  "Classic",
                "--recipe",  "Меч",
                "--done",    "90",
                "--format",  "tsv"};
            Argv.insert(Argv.end(), Case.Extra.begin(), Case.Extra.end());
            const TProgramRun Run = RunProgram(Argv);
            QCOMPARE(Run.ExitStatus, 0);
            // Each tsv row without its bad and better fields, its cells apart by blanks as GridRows has them.
            QStringList Rows = QString::fromStdString(Run.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            Rows.removeFirst();
            for (QString& Row : Rows) {
                QStringList Cells = Row.split(QLatin1Char('\t'));
                Cells.resize(Cells.size() - 2);
                Row = Cells.join(QLatin1Char(' '));
            }
            QCOMPARE(F.GridRows(), Rows);
        }
    }

    // Read again, the file keeps what was chosen and typed where it is still there, and the line says
    // the answer on view is of the file before until "Считать!"; the answer's rows stay as they were.
    void aReloadKeepsTheChoiceAndTheTypedInputs() {
        TWindowFixture F(ConfigWith("Name: Щит; ServerType: PvE; UpgradeCost: 5\r\n"
                                    "Name: Меч; ServerType: Classic; UpgradeCost: 20\r\n",
                                    "RecipeName: Щит; RegName: C; CraftPrcnt: 50\r\n"
                                    "RecipeName: Меч; RegName: B; CraftPrcnt: 5; UpgradeCost: -1\r\n"
                                    "RecipeName: Меч; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n"));
        TWindowFixture::Choose(F.ServerTypeCB(), 1);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.SetLimit(1, QStringLiteral("1"));
        F.SetPrice(0, QStringLiteral("33"));
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 53 1 1 1"}));
        // A dearer B and a new reagent D; the other server type's recipe is gone.
        F.RewriteConfig(ConfigWith("Name: Меч; ServerType: Classic; UpgradeCost: 25\r\n",
                                   "RecipeName: Меч; RegName: D; CraftPrcnt: 7; UpgradeCost: 1\r\n"
                                   "RecipeName: Меч; RegName: B; CraftPrcnt: 5; UpgradeCost: -1\r\n"
                                   "RecipeName: Меч; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n"));
        F.Child<QAction>("ReloadConfigMenu").trigger();
        QTRY_COMPARE(F.Entries(F.ServerTypeCB()), QStringList({"Classic"}));
        QCOMPARE(F.RecipeCB().currentText(), QStringLiteral("Меч"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::NameColumn), QStringList({"D", "A", "B"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0", "0", "1"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"1", "33", "25"}));
        QCOMPARE(PriceCell(F, 1), QStringLiteral("33 B в config.ini: 30"));
        QCOMPARE(F.GridRows(), QStringList({"2 53 1 1 1"}));
        QVERIFY(AnswerLine(F).startsWith(
            QStringLiteral("Ответ по прежнему config.ini: файл перечитан — нажмите «Считать!».")));
        F.PressCalc();
        QVERIFY(!AnswerLine(F).startsWith(QStringLiteral("Ответ")));
        QVERIFY(F.Messages.ErrorReports.empty());
        QVERIFY(F.Messages.LoaderErrors.empty());
    }

    // A recipe that is gone takes the choice back to the first of the lists, with the file's inputs.
    // Ctrl+R reads the file from the limits editor too, which takes other keys with Ctrl for itself.
    void aReloadWithoutTheRecipeStartsAfresh() {
        TWindowFixture F(Worked);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        F.SetLimit(0, QStringLiteral("4"));
        F.SetPrice(1, QStringLiteral("9"));
        F.RewriteConfig(ConfigWith("Name: Щит; ServerType: PvE; UpgradeCost: 5\r\n",
                                   "RecipeName: Щит; RegName: C; CraftPrcnt: 50; UpgradeCost: -1\r\n"));
        FocusCell(F, 0, TLimitsEditor::LimitColumn);
        Press(Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(F.Entries(F.ServerTypeCB()), QStringList({"PvE"}));
        QCOMPARE(F.RecipeCB().currentText(), QStringLiteral("Щит"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::NameColumn), QStringList({"C"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0"}));
        QCOMPARE(PriceCell(F, 0), QStringLiteral("5"));
    }

    // A file that cannot be read again changes nothing and lists every problem at once, with its line,
    // as the checker does.
    void aFailedReloadChangesNothingAndListsEveryProblem() {
        TWindowFixture F(Worked);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.SetPrice(1, QStringLiteral("35"));
        F.PressCalc();
        const QStringList Rows = F.GridRows();
        const QString Line = AnswerLine(F);
        F.RewriteConfig("[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Reagents]\r\nName: X; "
                        "Foo: 1; Bar: 2\r\n");
        F.Child<QAction>("ReloadConfigMenu").trigger();
        QTRY_COMPARE(F.Messages.ReloadProblems.size(), std::size_t{1});
        const std::string& Said = F.Messages.ReloadProblems[0];
        QVERIFY2(Said.starts_with("config.ini:5: Неизвестный элемент Foo"), Said.c_str());
        QVERIFY2(Said.find("\nconfig.ini:5: Неизвестный элемент Bar") != std::string::npos, Said.c_str());
        QVERIFY2(Said.ends_with("Файл не принят. Ошибок: 2, предупреждений: 0."), Said.c_str());
        QCOMPARE(F.Entries(F.ServerTypeCB()), QStringList({"Classic"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::PriceColumn), QStringList({"30", "35"}));
        QCOMPARE(F.GridRows(), Rows);
        QCOMPARE(AnswerLine(F), Line);
        QVERIFY(F.Messages.LoaderErrors.empty());
        // The data is the one read first: the same answer again.
        F.PressCalc();
        QCOMPARE(F.GridRows(), Rows);
    }

    // A file with a hundred thousand problems shows ten of them, then one box that says how many more
    // there are and how to list them, and the window closes as for any file it cannot use.
    void aBrokenFileAtStartUpEndsAfterElevenBoxes() {
        const std::string Broken =
            "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Reagents]\r\nName: X" +
            std::string(100000, ';') + "\r\n";
        TWindowFixture F(Broken);
        QTRY_VERIFY(F.Window->ConfigLoadFailed());
        QCOMPARE(F.Messages.LoaderErrors.size(), std::size_t{11});
        QVERIFY(F.Messages.LoaderErrors[0].starts_with("Неизвестный элемент  в структуре файла"));
        QCOMPARE(F.Messages.LoaderErrors[10],
                 std::string("В файле настроек есть и другие проблемы: ещё 99 990 проблем. Все их с номерами "
                             "строк перечисляет команда «quillforge-cli check» из папки программы."));
        QTRY_VERIFY(!F.Window->isVisible());
    }
};

QTEST_MAIN(TPricesTest)
#include "Prices_test.moc"
