#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/BackgroundWork.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <functional>

// A player with no mouse: every key is a real key event sent to the widget that has the focus, as the
// window system sends it. The grid's context menu by Shift+F10, sorting by any column from it, the
// current cell in view, the menus by their underlined letters, and a line below the grid that says
// when the inputs on screen are not those of the answer on view.

namespace {

// A key as typed into whatever has the keyboard: an open menu, or the focused widget.
void Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString& Text = QString()) {
    QWidget* Target = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                   : QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Click, Target, Key, Text, Modifiers);
}

// Presses Shift+F10 in the focused widget; While runs once the menu shows (in the menu's own loop,
// or for a menu that has none, as a line edit's, in the wait for it), with the menu, and must close
// it (by choosing an entry or Escape).
void ShiftF10(const std::function<void(QMenu&)>& While) {
    bool Seen = false;
    QTimer Look;
    QObject::connect(&Look, &QTimer::timeout, [&] {
        auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (Menu == nullptr || !Menu->isVisible() || Seen) {
            return;
        }
        Seen = true;
        While(*Menu);
    });
    Look.start(10);
    const QString Focus =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : "none";
    Type(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY2(Seen, qPrintable("Shift+F10 opened no menu in " + Focus));
}

// The entries of Menu as shown, submenus by their titles.
QStringList EntryTexts(const QMenu& Menu) {
    QStringList Texts;
    for (const QAction* Action : Menu.actions()) {
        Texts << (Action->isChecked() ? QStringLiteral("[x] ") : QString()) + Action->text();
    }
    return Texts;
}

// The worked example from 90 with the non-optimal variants shown, the grid focused on its first cell.
void ShowAllThreeVariantsFocused(TWindowFixture& F) {
    F.SetAlreadyDone(QStringLiteral("90"));
    F.ClickShowBad();
    F.PressCalc();
    QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));
    F.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
    QTableView& Grid = F.ResultsGrid();
    Grid.setFocus();
    Grid.setCurrentIndex(Grid.model()->index(0, 0));
}

// Types Text key by key, as a keyboard does, into the focused widget.
void TypeText(const QString& Text) {
    for (const QChar Letter : Text) {
        Type(Qt::Key(Letter.toUpper().unicode()), Qt::NoModifier, QString(Letter));
    }
}

// What a reader finds on the recipe list: its value and the first two sentences of its description,
// then, on Linux, where the list has its entries as children (AccessibleComboBoxes.h), the entries
// and the one with the focus.
QString ReaderView(QComboBox& Box) {
    QAccessibleInterface* List = QAccessible::queryAccessibleInterface(&Box);
    QString View = List->text(QAccessible::Value) + QStringLiteral(" / ") +
                   List->text(QAccessible::Description).section(QLatin1Char('.'), 0, 1);
#ifndef Q_OS_WIN
    QStringList Entries;
    for (int Index = 0; Index < List->childCount(); ++Index) {
        Entries << List->child(Index)->text(QAccessible::Name);
    }
    const QAccessibleInterface* Focused = List->focusChild();
    View += QStringLiteral(" / ") + Entries.join(QLatin1Char('|')) + QStringLiteral(" / ") +
            (Focused != nullptr ? Focused->text(QAccessible::Name) : QString());
#endif
    return View;
}

// The part of ReaderView that Linux adds.
QString OnLinux(const QString& Part) {
#ifdef Q_OS_WIN
    (void)Part;
    return {};
#else
    return QStringLiteral(" / ") + Part;
#endif
}

} // namespace

class TKeyboardTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    // Letters typed on the recipe list narrow it to the names that have them, in any case and anywhere;
    // the chosen recipe stays while it matches, a letter that matches nothing is refused, Backspace
    // takes one back and Escape shows them all. A reader hears the entry chosen after every letter.
    void aRecipeIsFoundByTyping() {
        const std::string Config =
            "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Recipes]\r\n"
            "Name: Посох огня; ServerType: S\r\nName: Меч; ServerType: S\r\n"
            "Name: Огненный щит; ServerType: S\r\nName: Кольцо льда; ServerType: S\r\n"
            "Name: Огниво; ServerType: T\r\n"
            "[RecipesRegs]\r\nRecipeName: Посох огня; RegName: Искра\r\n"
            "RecipeName: Меч; RegName: Сталь\r\nRecipeName: Огненный щит; RegName: Жар\r\n"
            "RecipeName: Кольцо льда; RegName: Иней\r\nRecipeName: Огниво; RegName: Кремень\r\n";
        TWindowFixture F(Config);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        QComboBox& Box = F.RecipeCB();
        const QLabel& Line = F.Child<QLabel>("RecipeFindLab");
        const QStringList All({"Посох огня", "Меч", "Огненный щит", "Кольцо льда"});
        QCOMPARE(F.Entries(Box), All);
        Box.setFocus();

        TypeText(QStringLiteral("оГн"));
        QCOMPARE(F.Entries(Box), QStringList({"Посох огня", "Огненный щит"}));
        QCOMPARE(Box.currentText(), QStringLiteral("Посох огня"));
        QCOMPARE(Line.text(), QStringLiteral("«оГн»: 2 из 4"));
        QCOMPARE(ReaderView(Box), QStringLiteral("Посох огня / Поиск «оГн»: 2 из 4. Escape — все рецепты") +
                                      OnLinux(QStringLiteral("Посох огня|Огненный щит / Посох огня")));
        TypeText(QStringLiteral("е"));
        QCOMPARE(F.Entries(Box), QStringList({"Огненный щит"}));
        QCOMPARE(F.EditorColumn(TLimitsEditor::NameColumn), QStringList({"Жар"}));
        // Nothing has "огнеz": the letter is refused.
        TypeText(QStringLiteral("z"));
        QCOMPARE(F.Entries(Box), QStringList({"Огненный щит"}));
        QCOMPARE(Line.text(), QStringLiteral("«оГне»: 1 из 4"));
        Type(Qt::Key_Backspace);
        QCOMPARE(F.Entries(Box), QStringList({"Посох огня", "Огненный щит"}));
        QCOMPARE(Box.currentText(), QStringLiteral("Огненный щит"));
        Type(Qt::Key_Up);
        QCOMPARE(Box.currentText(), QStringLiteral("Посох огня"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::NameColumn), QStringList({"Искра"}));
        Type(Qt::Key_Escape);
        QCOMPARE(F.Entries(Box), All);
        QCOMPARE(Box.currentText(), QStringLiteral("Посох огня"));
        QCOMPARE(Line.text(), QString());
        QCOMPARE(
            ReaderView(Box),
            QStringLiteral("Посох огня / Рецепт предмета; его реагенты появляются в таблице ограничений.") +
                OnLinux(QStringLiteral("Посох огня|Меч|Огненный щит|Кольцо льда / Посох огня")));

        // Tab still leaves the list, and another server type lists its own recipes, whole.
        TypeText(QStringLiteral("меч"));
        QCOMPARE(F.Entries(Box), QStringList({"Меч"}));
        Type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &F.RegsVLEditor());
        F.Choose(F.ServerTypeCB(), 1);
        QCOMPARE(F.Entries(Box), QStringList({"Огниво"}));
        F.Choose(F.ServerTypeCB(), 0);
        QCOMPARE(F.Entries(Box), All);
        QCOMPARE(Line.text(), QString());
    }

    // Shift+F10 opens the grid's menu where the current cell is, as the Menu key does; its letter
    // У sorts by the current cell's column.
    void shiftF10OpensTheGridsMenuAtTheCurrentCell() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariantsFocused(F);
        QTableView& Grid = F.ResultsGrid();
        Type(Qt::Key_Down);
        Type(Qt::Key_Right);
        QCOMPARE(Grid.currentIndex(), Grid.model()->index(1, 1));
        const QRect Cell(Grid.viewport()->mapToGlobal(Grid.visualRect(Grid.currentIndex()).topLeft()),
                         Grid.visualRect(Grid.currentIndex()).size());
        ShiftF10([&](QMenu& Menu) {
            QCOMPARE(EntryTexts(Menu),
                     QStringList({"&Копировать", "&Упорядочить по этому столбцу", "Упорядочить &по"}));
            QVERIFY2(Cell.contains(Menu.pos()), "the menu opened away from the current cell");
            Type(Qt::Key(0x0423), Qt::NoModifier, QStringLiteral("у"));
        });
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        QCOMPARE(Grid.currentIndex().column(), 1);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // "Упорядочить по" lists every column by its title, the one the list is ordered by checked with
    // its direction; an entry sorts as a click on that header does, a second time the other way.
    void theMenuSortsByAnyColumnByName() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariantsFocused(F);
        const auto SortByEntry = [&](int Downs, QStringList& Seen) {
            // A desktop gives the keyboard back to the window when its menu closes. The offscreen
            // platform activates each window it shows, a moment later: on a slow run that is the
            // submenu, already closed (and a menu of the window counts as the window for
            // qWaitForWindowActive). So the window is activated as a desktop would, and the focus
            // must then be on the grid again.
            F.Window->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), F.Window.get());
            QCOMPARE(QApplication::focusWidget(), &F.ResultsGrid());
            ShiftF10([&](QMenu&) {
                Type(Qt::Key(0x041F), Qt::NoModifier, QStringLiteral("п"));
                auto* Columns = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(Columns != nullptr);
                Seen = EntryTexts(*Columns);
                for (int Down = 0; Down < Downs; ++Down) {
                    Type(Qt::Key_Down);
                }
                Type(Qt::Key_Return);
            });
        };
        QStringList Entries;
        // The submenu opens on its first entry: one down is the cost.
        SortByEntry(1, Entries);
        QCOMPARE(Entries,
                 QStringList({"[x] Количество — по возрастанию", "Стоимость", "Потери %", "A", "B"}));
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        SortByEntry(1, Entries);
        QCOMPARE(Entries,
                 QStringList({"Количество", "[x] Стоимость — по возрастанию", "Потери %", "A", "B"}));
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        QCOMPARE(F.GridRows(), QStringList({"2 60 2 2 0", "2 50 1 1 1", "2 40 0 0 2"}));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // A name with an ampersand is a name, not an underlined letter.
    void columnNamesShowAsWrittenInTheMenu() {
        TWindowFixture F("[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
                         "[Recipes]\r\nName: Меч; ServerType: S; UpgradeCost: 20\r\n[RecipesRegs]\r\n"
                         "RecipeName: Меч; RegName: Соль & перец; CraftPrcnt: 5\r\n");
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        F.ResultsGrid().setFocus();
        F.ResultsGrid().setCurrentIndex(F.ResultsGrid().model()->index(0, 0));
        ShiftF10([&](QMenu&) {
            Type(Qt::Key(0x041F), Qt::NoModifier, QStringLiteral("п"));
            auto* Columns = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(Columns != nullptr);
            QCOMPARE(Columns->actions().last()->text(), QStringLiteral("Соль && перец"));
            Type(Qt::Key_Escape);
            Type(Qt::Key_Escape);
        });
    }

    // The "%" field's menu is Qt's own, in Russian from Qt's catalogue beside the program, and it
    // closes with Escape, giving the keys back to the field.
    void theNumberFieldsMenuIsQtsInRussian() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        Done.setFocus();
        Done.selectAll();
        ShiftF10([&](QMenu& Menu) {
            QStringList Entries = EntryTexts(Menu);
            // The shortcuts beside the entries are the platform's own words for the keys.
            for (QString& Entry : Entries) {
                Entry = Entry.section(QLatin1Char('\t'), 0, 0);
            }
            QCOMPARE(Entries, QStringList({"&Отменить действие", "&Повторить действие", "", "&Вырезать",
                                           "&Копировать", "В&ставить", "Удалить", "", "Выделить всё"}));
            Type(Qt::Key_Escape);
        });
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        // The offscreen platform activates each window it shows a moment later: on a slow run that is
        // the menu, already closed, and the window is left inactive. A desktop gives the keyboard back
        // to the window when its menu closes, so the window is activated as one would, and the focus
        // must then be on the field again.
        F.Window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), F.Window.get());
        QCOMPARE(QApplication::focusWidget(), &Done);
        QTest::keyClicks(&Done, QStringLiteral("7"));
        QCOMPARE(Done.text(), QStringLiteral("7"));
    }

    // The grid selects whole rows; its current cell, which Left and Right move and "this column" means,
    // shows as a frame while the grid has the focus.
    void theCurrentCellShowsAFrame() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariantsFocused(F);
        QTableView& Grid = F.ResultsGrid();
        const auto FrameAt = [&Grid](int Column) {
            const QImage Image = Grid.viewport()->grab().toImage();
            const QRect Cell = Grid.visualRect(Grid.model()->index(0, Column));
            // The middle of the cell's left edge, inside the cell.
            return Image.pixelColor(Cell.left() + 1, Cell.center().y());
        };
        const QColor Frame = Grid.palette().color(QPalette::Active, QPalette::HighlightedText);
        QTRY_COMPARE(FrameAt(0), Frame);
        QVERIFY(FrameAt(1) != Frame);
        Type(Qt::Key_Right);
        QTRY_COMPARE(FrameAt(1), Frame);
        QVERIFY(FrameAt(0) != Frame);
    }

    // Alt and the underlined letter open the window's menus, and a letter chooses an entry.
    void menusOpenByTheirLetters() {
        TWindowFixture F(WorkedExampleConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        F.Child<QLineEdit>("AlreadyDoneEd").setFocus();
        const struct {
            Qt::Key Key;
            QString Letter;
            QString Menu;
        } Letters[] = {{Qt::Key(0x0424), QStringLiteral("ф"), QStringLiteral("FileMenu")},
                       {Qt::Key(0x0421), QStringLiteral("с"), QStringLiteral("HelpMenu")}};
        for (const auto& Letter : Letters) {
            Type(Letter.Key, Qt::AltModifier, Letter.Letter);
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            QCOMPARE(QApplication::activePopupWidget()->objectName(), Letter.Menu);
            Type(Qt::Key_Escape);
            Type(Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }
    }

    // A stock typed by the keyboard (Tab to its cell, the digits, Enter) calculates at once, and the
    // costs and the cheapest variant follow it. With 40 units of A in stock only those beyond 40 are
    // bought, and by cost the first of the best rows, searched again on the header click, becomes
    // 40 × A + 200 × D: D is the cheapest per percent, so the rest is bought as D.
    void aStockTypedInChangesTheCostsAndTheCheapest() {
        TWindowFixture F(SixSmallReagentsConfig);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        QTableWidget& Editor = F.RegsVLEditor();
        const QAbstractItemModel& Model = *F.ResultsGrid().model();
        F.PressCalc();
        const QStringList Before = F.GridRows();
        QCOMPARE(Before.size(), 1000);
        QCOMPARE(Before.first(), QStringLiteral("100 10000 0 100 0 0 0 0 0"));
        F.ClickHeader(1);
        QCOMPARE(F.GridRows().first(), QStringLiteral("334 3667 0 0 0 0 333 0 1"));

        F.RecipeCB().setFocus();
        Type(Qt::Key_Tab);
        Type(Qt::Key_Tab);
        QCOMPARE(Editor.currentIndex(), Editor.model()->index(0, TLimitsEditor::StockColumn));
        // Each key goes where the keyboard is: the first starts the typing, in an editor of its own.
        for (const char Digit : {'4', '0'}) {
            QTest::keyClick(QApplication::focusWidget(), Digit);
        }
        Type(Qt::Key_Return);
        QTRY_COMPARE(Model.index(0, 1).data().toString(), QStringLiteral("6000"));
        QCOMPARE(F.GridRows().first(), QStringLiteral("100 6000 0 100 0 0 0 0 0"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::StockColumn), QStringList({"40", "", "", "", "", ""}));
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B--------"));
        // The same variants in the same order, each cheaper by the units of A the stock gives it.
        const QStringList After = F.GridRows();
        QCOMPARE(After.size(), Before.size());
        for (int Row = 0; Row < Before.size(); ++Row) {
            QStringList Was = Before[Row].split(QLatin1Char(' '));
            const QStringList Now = After[Row].split(QLatin1Char(' '));
            Was[1] = QString::number(Was[1].toLongLong() - 100 * std::min(Was[3].toLongLong(), 40LL));
            QCOMPARE(Now, Was);
        }
        QCOMPARE(ShownText(Model.index(0, 3).data(Qt::ToolTipRole).toString()),
                 QStringLiteral("из запаса 40, купить 60"));

        F.ClickHeader(1);
        QCOMPARE(F.GridRows().first(), QStringLiteral("240 2200 0 40 0 0 200 0 0"));
        QCOMPARE(ShownText(Model.index(0, 3).data(Qt::ToolTipRole).toString()),
                 QStringLiteral("из запаса 40, купить 0"));
        QVERIFY(!Model.index(0, 6).data(Qt::ToolTipRole).isValid());
        QCOMPARE(TAnswerView(*F.Window)->RegsStock, ALongInts({40, 0, 0, 0, 0, 0}));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // The line says whose answer is on view whenever the inputs on screen are other: typed, after a
    // stop, after a refused input; and no longer once they are the answer's again.
    void theLineSaysWhenTheInputsAreNotTheAnswers() {
        TWindowFixture F(WorkedExampleConfig);
        const QLabel& Answer = F.Child<QLabel>("AnswerLab");
        const QString Line = QStringLiteral("Вариантов: 3, из них неоптимальных: 2 (скрыты)");
        const QString Other = QStringLiteral("Ответ для 90 %; ввод изменён — нажмите «Считать!». ") + Line;
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QCOMPARE(Answer.text(), Line);
        F.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.Window.get()));
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        Done.setFocus();
        Done.selectAll();
        QTest::keyClicks(&Done, QStringLiteral("72"));
        QCOMPARE(Answer.text(), Other);
        // The same number written otherwise is the same input.
        Done.selectAll();
        QTest::keyClicks(&Done, QStringLiteral("90,0"));
        QCOMPARE(Answer.text(), Line);

        // Stopped: the answer for 90 stays, the field says 72.
        Done.selectAll();
        QTest::keyClicks(&Done, QStringLiteral("72"));
        BackgroundWorkStartHook() = [](TCalcProgress& Progress) { Progress.RequestStop(); };
        QTest::keyClick(&Done, Qt::Key_Return);
        BackgroundWorkStartHook() = nullptr;
        QCOMPARE(F.GridRows().size(), 1);
        QCOMPARE(Answer.text(), Other);

        // A limit put in, then refused: the answer stays, and the line still says so.
        Done.selectAll();
        QTest::keyClicks(&Done, QStringLiteral("90"));
        QCOMPARE(Answer.text(), Line);
        F.SetLimit(0, QStringLiteral("x"));
        QCOMPARE(Answer.text(), Other);
        F.PressCalc();
        QCOMPARE(F.Messages.ErrorReports.size(), 1u);
        QCOMPARE(Answer.text(), Other);
        F.SetLimit(0, QStringLiteral("0"));
        QCOMPARE(Answer.text(), Line);
        // A stock is an input too, an empty one the same as 0.
        F.SetStock(1, QStringLiteral("0"));
        QCOMPARE(Answer.text(), Line);
        F.SetStock(1, QStringLiteral("1"));
        QCOMPARE(Answer.text(), Other);
        F.SetStock(1, QString());
        QCOMPARE(Answer.text(), Line);

        // Calculated: the answer is the inputs' again.
        Done.selectAll();
        QTest::keyClicks(&Done, QStringLiteral("95"));
        QTest::keyClick(&Done, Qt::Key_Return);
        QTRY_VERIFY(Answer.text().startsWith(QStringLiteral("Вариантов: ")));
        QVERIFY(!Answer.text().contains(QStringLiteral("ввод изменён")));
    }
};

QF_UI_TEST_MAIN(TKeyboardTest)
#include "Keyboard_test.moc"
