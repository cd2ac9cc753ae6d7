#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/BackgroundWork.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// The plan page by keys alone: crafts added from the calculator page, the stock typed, the plan
// calculated by Enter and its shopping list read, a craft changed and one removed. The text is that
// of quillforge-cli plan for the same crafts.

namespace {

// A key as typed into whatever has the keyboard focus.
void Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
}

void TypeText(const QString& Text) {
    for (const QChar Letter : Text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(Letter));
    }
}

class TPlanPage final {
public:
    explicit TPlanPage(TWindowFixture& F) : FF(F) {}

    QTableWidget& Crafts() const { return FF.Child<QTableWidget>("PlanCraftsGrid"); }
    QTableWidget& Stock() const { return FF.Child<QTableWidget>("PlanStockGrid"); }
    QString Answer() const { return FF.Child<QPlainTextEdit>("PlanAnswerEd").toPlainText(); }

    // The calculator page's "%" typed over, then "Добавить в план" pressed by Space.
    void AddCraft(const QString& Done) const {
        FF.Child<QTabWidget>("MainFPager").setCurrentIndex(0);
        FF.Child<QLineEdit>("AlreadyDoneEd").setFocus();
        Type(Qt::Key_A, Qt::ControlModifier);
        TypeText(Done);
        FF.Child<QPushButton>("AddToPlanBut").setFocus();
        Type(Qt::Key_Space);
    }

    // Focus on a cell of a table of the page, the way the arrows would leave it.
    static void FocusCell(QTableWidget& Table, int Row, int Column) {
        Table.setFocus();
        Table.setCurrentCell(Row, Column);
    }

    // A cell typed over and ended with Enter, which calculates the plan.
    static void TypeIntoCell(QTableWidget& Table, int Row, int Column, const QString& Text) {
        FocusCell(Table, Row, Column);
        TypeText(Text);
        Type(Qt::Key_Return);
        // The item view puts the text in and closes its editor from the event loop, then calculates.
        QTRY_COMPARE(QApplication::focusWidget(), &Table);
    }

    int StockRow(const QString& Name) const {
        for (int Row = 0; Row < Stock().rowCount(); ++Row) {
            if (Stock().item(Row, 0)->text() == Name) {
                return Row;
            }
        }
        return -1;
    }

    QStringList Column(const QTableWidget& Table, int Column) const {
        QStringList Texts;
        for (int Row = 0; Row < Table.rowCount(); ++Row) {
            Texts << Table.item(Row, Column)->text();
        }
        return Texts;
    }

    // The lines from "Список покупок" on.
    QStringList ShoppingList() const {
        const QString Text = Answer();
        const qsizetype From = Text.indexOf(QStringLiteral("Список покупок"));
        return From < 0 ? QStringList() : Text.mid(From).split('\n');
    }

private:
    TWindowFixture& FF;
};

} // namespace

class TPlanPageTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    void threeCraftsAStockAChangeAndARemoval() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        const TPlanPage Page(F);
        for (const char* Done : {"90", "90", "80"}) {
            Page.AddCraft(QString::fromLatin1(Done));
        }
        QCOMPARE(Page.Column(Page.Crafts(), 0), QStringList({"Classic/Меч", "Classic/Меч", "Classic/Меч"}));
        QCOMPARE(Page.Column(Page.Crafts(), 1), QStringList({"90", "90", "80"}));
        QCOMPARE(Page.Column(Page.Crafts(), 2), QStringList({"0 0", "0 0", "0 0"}));
        // Ctrl+Tab goes on to the plan page, whose reagents share one stock row each.
        Type(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(F.Child<QTabWidget>("MainFPager").currentIndex(), 1);
        QCOMPARE(Page.Column(Page.Stock(), 0), QStringList({"A", "B"}));

        TPlanPage::TypeIntoCell(Page.Stock(), Page.StockRow("A"), 1, QStringLiteral("2"));
        QCOMPARE(Page.ShoppingList(),
                 QStringList({"Список покупок", "  Реагент  Нужно  Из запаса  Докупить  Стоимость",
                              "  A            2          2         0          0",
                              "  B            6          0         6        120",
                              "Итого: единиц 8, докупить на 120."}));
        QVERIFY(Page.Answer().startsWith(QStringLiteral("Крафт 1: Classic/Меч, готово 90 %\n")));

        QCOMPARE(F.Child<QLabel>("PlanAnswerLab").text(), QStringLiteral("Ответ:"));
        // A change typed without Enter: the answer on view says it is no longer the plan's.
        TPlanPage::FocusCell(Page.Crafts(), 1, 1);
        TypeText(QStringLiteral("95"));
        Type(Qt::Key_Down);
        QTRY_COMPARE(F.Child<QLabel>("PlanAnswerLab").text(),
                     QStringLiteral("Ответ (план изменён — нажмите «Рассчитать план»):"));
        // The second craft from 95 % without A: its limits as typed, a number for every reagent.
        TPlanPage::TypeIntoCell(Page.Crafts(), 1, 1, QStringLiteral("95"));
        TPlanPage::TypeIntoCell(Page.Crafts(), 1, 2, QStringLiteral("-1"));
        QCOMPARE(Page.Crafts().item(1, 2)->text(), QStringLiteral("-1 0"));
        QCOMPARE(F.Child<QLabel>("PlanAnswerLab").text(), QStringLiteral("Ответ:"));
        QCOMPARE(Page.ShoppingList().mid(2), QStringList({"  A            2          2         0          0",
                                                          "  B            5          0         5        100",
                                                          "Итого: единиц 7, докупить на 100."}));

        // The first craft removed: Tab from the list to "Убрать из плана", Space, and Enter on the list.
        TPlanPage::FocusCell(Page.Crafts(), 0, 1);
        Type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("PlanRemoveBut"));
        Type(Qt::Key_Space);
        QCOMPARE(Page.Column(Page.Crafts(), 1), QStringList({"95", "80"}));
        TPlanPage::FocusCell(Page.Crafts(), 0, 1);
        Type(Qt::Key_Return);
        QCOMPARE(Page.ShoppingList().mid(2), QStringList({"  A            2          2         0          0",
                                                          "  B            3          0         3         60",
                                                          "Итого: единиц 5, докупить на 60."}));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // A craft that cannot be completed is named with the calculator's reason; a refused input and a
    // stopped run leave the answer on view as it was.
    void refusalsAndStopsKeepTheAnswer() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        const TPlanPage Page(F);
        Page.AddCraft(QStringLiteral("90"));
        F.Child<QTabWidget>("MainFPager").setCurrentIndex(1);
        TPlanPage::TypeIntoCell(Page.Crafts(), 0, 2, QStringLiteral("-1 -1"));
        QVERIFY2(
            Page.Answer().startsWith(QStringLiteral("Крафт 1 (Classic/Меч, готово 90 %) не завершить. ")),
            qPrintable(Page.Answer()));
        TPlanPage::TypeIntoCell(Page.Crafts(), 0, 2, QStringLiteral("0 0"));
        const QString Answer = Page.Answer();
        QVERIFY(Answer.endsWith(QStringLiteral("Итого: единиц 2, докупить на 40.")));

        TPlanPage::TypeIntoCell(Page.Stock(), Page.StockRow("B"), 1, QStringLiteral("x"));
        QCOMPARE(F.Messages.ErrorReports,
                 std::vector<std::string>{"Запас реагента «B» должен быть целым числом от 0: «x»."});
        QCOMPARE(Page.Answer(), Answer);

        TPlanPage::TypeIntoCell(Page.Stock(), Page.StockRow("B"), 1, QStringLiteral("2"));
        const QString WithStock = Page.Answer();
        QVERIFY(WithStock.endsWith(QStringLiteral("Итого: единиц 2, докупить на 0.")));
        BackgroundWorkStartHook() = [](TCalcProgress& Progress) { Progress.RequestStop(); };
        TPlanPage::TypeIntoCell(Page.Stock(), Page.StockRow("B"), 1, QStringLiteral("0"));
        BackgroundWorkStartHook() = nullptr;
        QCOMPARE(Page.Answer(), WithStock);
        QCOMPARE(F.Messages.ErrorReports.size(), std::size_t(1));
    }

    // The page with crafts and an answer at the first size and at the least the window takes: nothing
    // cut, nothing over another (run again at 150 % scaling).
    void controlsFitAndDoNotOverlap() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        const TPlanPage Page(F);
        Page.AddCraft(QStringLiteral("90"));
        Page.AddCraft(QStringLiteral("50"));
        F.Child<QTabWidget>("MainFPager").setCurrentIndex(1);
        F.Child<QPushButton>("PlanCalcBut").click();
        QVERIFY(Page.Answer().contains(QStringLiteral("Итого")));
        for (const bool Least : {false, true}) {
            if (Least) {
                F.Window->resize(200, 200);
                QTRY_COMPARE(F.Window->size(), F.Window->minimumSize());
            }
            const QStringList Problems = LayoutProblems(*F.Window);
            QVERIFY2(Problems.isEmpty(), qPrintable(Problems.join('\n')));
            QVERIFY(Page.Crafts().height() >= 2 * Page.Crafts().verticalHeader()->defaultSectionSize());
            QVERIFY(F.Child<QPlainTextEdit>("PlanAnswerEd").height() >= 60);
        }
    }

    // Every control of the page is reached by Tab, in reading order, and has a Russian name and a
    // description for a reader.
    void keyboardAndReaderReachEveryControl() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        const TPlanPage Page(F);
        Page.AddCraft(QStringLiteral("90"));
        // "Добавить в план" comes after the calculator page's last control.
        F.Child<QWidget>("ShowBadResultsChB").setFocus();
        Type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AddToPlanBut"));
        F.Child<QTabWidget>("MainFPager").setCurrentIndex(1);
        Page.Crafts().setFocus();
        QStringList Order{QApplication::focusWidget()->objectName()};
        for (int I = 0; I < 4; ++I) {
            Type(Qt::Key_Tab);
            Order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(Order, QStringList({"PlanCraftsGrid", "PlanRemoveBut", "PlanStockGrid", "PlanCalcBut",
                                     "PlanAnswerEd"}));
        const struct {
            const char* Object;
            QAccessible::Role Role;
            const char* Name;
        } Controls[] = {
            {"AddToPlanBut", QAccessible::Button, "Добавить в план"},
            {"PlanCraftsGrid", QAccessible::Table, "Крафты плана"},
            {"PlanRemoveBut", QAccessible::Button, "Убрать из плана"},
            {"PlanStockGrid", QAccessible::Table, "Запас на весь план"},
            {"PlanCalcBut", QAccessible::Button, "Рассчитать план"},
            {"PlanAnswerEd", QAccessible::EditableText, "Ответ плана"},
        };
        for (const auto& Control : Controls) {
            QAccessibleInterface* Interface =
                QAccessible::queryAccessibleInterface(&F.Child<QWidget>(Control.Object));
            QVERIFY(Interface != nullptr);
            QCOMPARE(Interface->role(), Control.Role);
            QCOMPARE(Interface->text(QAccessible::Name), QString::fromUtf8(Control.Name));
            QVERIFY2(!Interface->text(QAccessible::Description).isEmpty(), Control.Object);
        }
        QVERIFY(!Page.Crafts().item(0, 2)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
        QVERIFY(!Page.Stock().item(0, 1)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    }
};

QF_UI_TEST_MAIN(TPlanPageTest)
#include "PlanPage_test.moc"
