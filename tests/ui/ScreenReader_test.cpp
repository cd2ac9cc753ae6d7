#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/BackgroundWork.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <thread>
#include <vector>

// What a screen reader does beyond reading (the accessible actions and texts of the grid's headers
// and of the limits), and the keyboard's way to sort: each does what its mouse or typing does.

namespace {

QAccessibleInterface* Accessible(QObject& Object) {
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(&Object);
    if (Interface == nullptr) {
        qFatal("%s has no accessible interface", qPrintable(Object.objectName()));
    }
    return Interface;
}

// The header of the grid's column Column, reached as AT-SPI reaches it: through a cell of the column.
QAccessibleInterface* ColumnHeader(const TWindowFixture& F, int Column) {
    QAccessibleInterface* Cell = Accessible(F.ResultsGrid())->tableInterface()->cellAt(0, Column);
    const QList<QAccessibleInterface*> Headers = Cell->tableCellInterface()->columnHeaderCells();
    return Headers.size() == 1 ? Headers[0] : nullptr;
}

// Presses the header of column Column through its accessible action; false when it has none.
bool PressHeader(const TWindowFixture& F, int Column) {
    QAccessibleInterface* Header = ColumnHeader(F, Column);
    QAccessibleActionInterface* Actions = Header != nullptr ? Header->actionInterface() : nullptr;
    if (Actions == nullptr || !Actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        return false;
    }
    Actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

QAccessibleEditableTextInterface* LimitText(const TWindowFixture& F, int Row) {
    return Accessible(F.RegsVLEditor())
        ->tableInterface()
        ->cellAt(Row, TLimitsEditor::LimitColumn)
        ->editableTextInterface();
}

// The worked example from 90 with the non-optimal variants shown: three rows, by units ascending.
void ShowAllThreeVariants(TWindowFixture& F) {
    F.SetAlreadyDone(QStringLiteral("90"));
    F.ClickShowBad();
    F.PressCalc();
    QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));
}

const QStringList ByCostDescending{"2 60 2 2 0", "2 50 1 1 1", "2 40 0 0 2"};

// Counts the times Widget is shown, and keeps what its accessible interface says then: its role and
// name. Qt's accessibility events themselves go only to a platform's bridge (AT-SPI, UI Automation),
// which the offscreen platform of these suites has not; the screen reader test hears them on Linux.
class TShowings final : public QObject {
public:
    explicit TShowings(QWidget& Widget) : FWidget(Widget) { Widget.installEventFilter(this); }
    ~TShowings() override { FWidget.removeEventFilter(this); }
    TShowings(const TShowings&) = delete;
    TShowings& operator=(const TShowings&) = delete;

    struct TShowing {
        QAccessible::Role Role;
        QString Name;
    };
    std::vector<TShowing> Seen;

    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Object == &FWidget && Event->type() == QEvent::Show) {
            QAccessibleInterface* Interface = Accessible(FWidget);
            Seen.push_back({Interface->role(), Interface->text(QAccessible::Name)});
        }
        return false;
    }

private:
    QWidget& FWidget;
};

// What the progress dialogs tell a reader: the names of their notifications, each time one is shown.
class TDialogTellings final : public QObject {
public:
    TDialogTellings() { qApp->installEventFilter(this); }
    ~TDialogTellings() override { qApp->removeEventFilter(this); }
    TDialogTellings(const TDialogTellings&) = delete;
    TDialogTellings& operator=(const TDialogTellings&) = delete;

    QStringList Told;

    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Event->type() == QEvent::Show && Object->isWidgetType()) {
            auto* Widget = static_cast<QWidget*>(Object);
            QAccessibleInterface* Interface = Accessible(*Widget);
            if (qobject_cast<QProgressDialog*>(Widget->window()) != nullptr && Interface != nullptr &&
                Interface->role() == QAccessible::Notification)
                Told.push_back(Interface->text(QAccessible::Name));
        }
        return false;
    }
};

} // namespace

class TScreenReaderTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    // A column header's press sorts as a click does: by that column, then the other way, the header's
    // description following. The cells have no such action, nor the hidden row headers.
    void headerPressSortsAsAClick() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        QAccessibleInterface* Cost = ColumnHeader(F, 1);
        QVERIFY(Cost != nullptr);
        QCOMPARE(Cost->text(QAccessible::Name), QStringLiteral("Стоимость"));
        QVERIFY(PressHeader(F, 1));
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));
        QVERIFY(PressHeader(F, 1));
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        QCOMPARE(F.GridRows(), ByCostDescending);
        QCOMPARE(ColumnHeader(F, 1)->text(QAccessible::Description),
                 QStringLiteral("Список упорядочен по этому столбцу, по убыванию."));
        QCOMPARE(ColumnHeader(F, 0)->text(QAccessible::Description),
                 QStringLiteral("Щелчок упорядочивает список по этому столбцу."));

        QAccessibleInterface* Grid = Accessible(F.ResultsGrid());
        QVERIFY(!Grid->tableInterface()->cellAt(0, 1)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        QAccessibleInterface* RowHeader =
            Grid->tableInterface()->cellAt(0, 0)->tableCellInterface()->rowHeaderCells()[0];
        QCOMPARE(RowHeader->role(), QAccessible::RowHeader);
        QVERIFY(RowHeader->state().invisible);
        QVERIFY(RowHeader->actionInterface() == nullptr);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // The table a reader walks keeps Qt's layout, which the view's own focus and selection events
    // count on: the corner, then the column headers, then each row behind its row header.
    void gridLayoutIsQtsLayout() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        QAccessibleInterface* Grid = Accessible(F.ResultsGrid());
        QCOMPARE(Grid->childCount(), 4 * 6);
        QCOMPARE(Grid->child(2)->role(), QAccessible::ColumnHeader);
        QCOMPARE(Grid->child(2)->text(QAccessible::Name), QStringLiteral("Стоимость"));
        QCOMPARE(Grid->child(6)->role(), QAccessible::RowHeader);
        QCOMPARE(Grid->child(2 * 6 + 2)->text(QAccessible::Name), QStringLiteral("50"));
        QCOMPARE(Grid->indexOfChild(Grid->tableInterface()->cellAt(1, 1)), 2 * 6 + 2);
        F.ResultsGrid().setFocus();
        F.ResultsGrid().setCurrentIndex(F.ResultsGrid().model()->index(2, 3));
        QCOMPARE(Grid->focusChild(), Grid->tableInterface()->cellAt(2, 3));
        QVERIFY(Grid->focusChild()->state().focused);
        // A new answer leaves no cell standing for a row that is gone.
        F.SetAlreadyDone(QStringLiteral("85"));
        F.PressCalc();
        QCOMPARE(Grid->tableInterface()->cellAt(3, 1)->text(QAccessible::Name), QStringLiteral("90"));
    }

    // While work runs, a header's press is refused as a click is, and so are a limit's text and the
    // percentage's: after the work the rows, their order, the limits and the percentage are as the
    // work left them.
    void pressAndTextAreRefusedDuringWork() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        TLastingWork Lasting(std::chrono::milliseconds(1000));
        bool Seen = false;
        bool Offered = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (Seen || ShownProgressDialog() == nullptr) {
                return;
            }
            Seen = true;
            QAccessibleEditableTextInterface* Limit = LimitText(F, 0);
            QAccessibleEditableTextInterface* Done =
                Accessible(F.Child<QLineEdit>("AlreadyDoneEd"))->editableTextInterface();
            Offered = PressHeader(F, 1) && Limit != nullptr && Done != nullptr;
            if (Limit != nullptr) {
                Limit->replaceText(0, 1, QStringLiteral("1"));
            }
            if (Done != nullptr) {
                Done->replaceText(0, 2, QStringLiteral("50"));
            }
        });
        Watch.start(10);
        F.PressCalc();
        QVERIFY(Seen);
        QVERIFY(Offered);
        QCoreApplication::processEvents();
        QCOMPARE(Lasting.Started, 1);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
        QCOMPARE(F.EditorColumn(TLimitsEditor::LimitColumn), QStringList({"0", "0"}));
        QCOMPARE(F.Child<QLineEdit>("AlreadyDoneEd").text(), QStringLiteral("90"));
        QCOMPARE(F.GridRows().size(), 3);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // A reader's toggle of the box, and its press, return before the box's handler runs: the best-rows
    // search it starts (1 s here) would otherwise hold the reader's call, which the reader abandons.
    // The box then changes as a click changes it, with its rows and its state.
    void showBadBoxActionsReturnAtOnce_data() {
        QTest::addColumn<QString>("Action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }

    void showBadBoxActionsReturnAtOnce() {
        QFETCH(QString, Action);
        TWindowFixture F(WorkedExampleConfig);
        const TAnswerView Engine(*F.Window);
        // Room for two of the three variants: the box searches the best ones again.
        F.Window->Logic->Calculator->ResultsMemoryBudget = 2 * TCraftCalcEngine::PeakBytesPerResult(2);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        QVERIFY(Engine->BestOf.has_value());
        QCheckBox& Box = F.Child<QCheckBox>("ShowBadResultsChB");
        QAccessibleInterface* Accessibility = Accessible(Box);
        QVERIFY(Accessibility->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        QCOMPARE(Accessibility->text(QAccessible::Name), QStringLiteral("Показывать неоптимальные варианты"));
        QCOMPARE(Accessibility->role(), QAccessible::CheckBox);
        QVERIFY(Accessibility->state().checkable && !Accessibility->state().checked);

        TLastingWork Lasting(std::chrono::milliseconds(1000));
        Accessibility->actionInterface()->doAction(Action);
        QCOMPARE(Lasting.Started, 0);
        QTRY_COMPARE(Lasting.Started, 1);
        QTRY_VERIFY(!BackgroundWorkRunning());
        QVERIFY(Box.isChecked());
        QVERIFY(Accessibility->state().checked);
        QVERIFY(Engine->BestWithNonOptimal);
        QCOMPARE(F.GridRows().size(), 2);
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // A limit or a stock set through the cell's editable text is in the editor as a typed one is, and
    // is read and checked the same way by the next calculation; a name cell has no editable text.
    void limitAndStockTakeTextAsTypingDoes_data() {
        QTest::addColumn<int>("Column");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QStringList>("Rows");
        QTest::addColumn<QString>("Report");
        QTest::newRow("a limit") << TLimitsEditor::LimitColumn << QStringLiteral("1")
                                 << QStringList({"2 40 0 0 2", "2 50 1 1 1"}) << QString();
        QTest::newRow("not a number") << TLimitsEditor::LimitColumn << QStringLiteral("x")
                                      << QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"})
                                      << QStringLiteral("\"x\" is an invalid integer");
        QTest::newRow("a stock") << TLimitsEditor::StockColumn << QStringLiteral("1")
                                 << QStringList({"2 40 0 0 2", "2 20 1 1 1", "2 30 2 2 0"}) << QString();
        QTest::newRow("a stock below 0")
            << TLimitsEditor::StockColumn << QStringLiteral("-1")
            << QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"})
            << QStringLiteral("Запас реагента «A» не может быть отрицательным: «-1».");
    }

    void limitAndStockTakeTextAsTypingDoes() {
        QFETCH(int, Column);
        QFETCH(QString, Text);
        QFETCH(QStringList, Rows);
        QFETCH(QString, Report);
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        QAccessibleInterface* Limits = Accessible(F.RegsVLEditor());
        QVERIFY(Limits->tableInterface()->cellAt(0, 0)->editableTextInterface() == nullptr);
        QAccessibleInterface* Cell = Limits->tableInterface()->cellAt(0, Column);
        QVERIFY(Cell->editableTextInterface() != nullptr);
        QVERIFY(Cell->state().editable);
        const QString Before = F.EditorColumn(Column)[0];
        QCOMPARE(Cell->textInterface()->text(0, -1), Before);
        Cell->editableTextInterface()->replaceText(0, Cell->textInterface()->characterCount(), Text);
        QCOMPARE(F.EditorColumn(Column), QStringList({Text, Before}));
        QCOMPARE(Cell->text(QAccessible::Name), Text);
        // Put in, not calculated: a reader sets each cell, then presses "Считать!".
        QCOMPARE(F.GridRows().size(), 3);
        F.PressCalc();
        QCOMPARE(F.GridRows(), Rows);
        QCOMPARE(F.Messages.ErrorReports, Report.isEmpty() ? std::vector<std::string>()
                                                           : std::vector<std::string>{Report.toStdString()});
    }

    // The line below the grid is a notification, named by its text; a finished calculation shows it
    // anew a moment later, which AT-SPI reports and a reader speaks ("notification", then the line).
    void aFinishedCalculationAnnouncesItself() {
        TWindowFixture F(WorkedExampleConfig);
        QLabel& Line = F.Child<QLabel>("AnswerLab");
        QCOMPARE(Accessible(Line)->role(), QAccessible::Notification);
        QCOMPARE(Accessible(Line)->text(QAccessible::Description), QStringLiteral("Итог расчёта"));
        const TShowings Showings(Line);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        const QString Answer = QStringLiteral("Вариантов: 3, из них неоптимальных: 2 (скрыты)");
        QTRY_COMPARE(Showings.Seen.size(), 1u);
        QCOMPARE(Showings.Seen.front().Role, QAccessible::Notification);
        QCOMPARE(Showings.Seen.front().Name, Answer);
        QVERIFY(Line.isVisible());

        // Stopped: the reader hears that it was, and which answer is still on view.
        F.SetAlreadyDone(QStringLiteral("72"));
        BackgroundWorkStartHook() = [](TCalcProgress& Progress) { Progress.RequestStop(); };
        F.PressCalc();
        BackgroundWorkStartHook() = nullptr;
        QTRY_COMPARE(Showings.Seen.size(), 2u);
        QCOMPARE(Showings.Seen.back().Name,
                 QStringLiteral("Расчёт остановлен. Ответ для 90 %; ввод изменён — нажмите «Считать!». ") +
                     Answer);
        // Nothing more is said without a calculation.
        QTest::qWait(600);
        QCOMPARE(Showings.Seen.size(), 2u);
    }

    // The progress dialog's bar has a name, and shows the work's progress as it comes: Qt tells a
    // reader of each value a visible bar takes. The dialog tells the percentage as it opens, and not
    // again for each step: the next telling waits two seconds and a tenth more.
    void theProgressBarIsNamedAndFollowsTheWork() {
        TWindowFixture F(WorkedExampleConfig);
        const TDialogTellings Tellings;
        TCalcProgress Progress;
        QString BarName;
        QList<int> Values;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            QProgressDialog* Dialog = ShownProgressDialog();
            auto* Bar = Dialog != nullptr ? Dialog->findChild<QProgressBar*>() : nullptr;
            if (Bar != nullptr && Bar->isVisible()) {
                BarName = Accessible(*Bar)->text(QAccessible::Name);
                if (Values.isEmpty() || Values.back() != Bar->value())
                    Values.push_back(Bar->value());
            }
        });
        Watch.start(10);
        RunInBackground(F.Window.get(), QStringLiteral("Расчёт вариантов..."), Progress, [&Progress] {
            for (int Step = 1; Step <= 20; ++Step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                Progress.Report(Step / 20.0);
            }
        });
        QCOMPARE(BarName, QStringLiteral("Ход расчёта"));
        QVERIFY2(Values.size() >= 3, qPrintable(QStringLiteral("%1 values seen").arg(Values.size())));
        // The line is shown with the dialog, then once more to tell the percentage.
        QCOMPARE(Tellings.Told.size(), 2);
        QCOMPARE(Tellings.Told.front(), QStringLiteral("Расчёт вариантов..."));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ %$")).match(Tellings.Told.back()).hasMatch(),
                 qPrintable(Tellings.Told.back()));
    }

    // A reader's press of "О программе..." returns at once: the dialog opens from the event loop, and
    // the reader is free to read it.
    void aboutFromTheMenuReturnsAtOnce() {
        TWindowFixture F(WorkedExampleConfig);
        QAction& About = F.Child<QAction>("AboutMenu");
        auto& Help = F.Child<QMenu>("HelpMenu");
        QAccessibleInterface* Entry = nullptr;
        QAccessibleInterface* Menu = Accessible(Help);
        for (int i = 0; i < Menu->childCount(); ++i)
            if (Menu->child(i)->text(QAccessible::Name) == QStringLiteral("О программе..."))
                Entry = Menu->child(i);
        QVERIFY(Entry != nullptr && Entry->actionInterface() != nullptr);
        bool Returned = false;
        bool OpenDuringCall = false;
        bool Closed = false;
        QTimer Closer;
        QObject::connect(&Closer, &QTimer::timeout, [&] {
            QWidget* Dialog = QApplication::activeModalWidget();
            if (Dialog != nullptr && Dialog->isVisible() && !Closed) {
                OpenDuringCall = !Returned;
                Closed = true;
                Dialog->close();
            }
        });
        Closer.start(20);
        Entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        Returned = true;
        QTRY_VERIFY(Closed);
        QVERIFY(!OpenDuringCall);
        QVERIFY(!About.text().isEmpty());
    }

    // The keyboard sorts too: the grid's context menu (the Menu key, Shift+F10) sorts by the current
    // cell's column, a second time the other way, and the current cell goes to the top of that column.
    void keyboardSortsByTheCurrentColumn() {
        TWindowFixture F(WorkedExampleConfig);
        ShowAllThreeVariants(F);
        QTableView& Grid = F.ResultsGrid();
        Grid.setFocus();
        Grid.setCurrentIndex(Grid.model()->index(0, 0));
        QTest::keyClick(&Grid, Qt::Key_Right);
        QCOMPARE(Grid.currentIndex().column(), 1);
        // What the window system sends for the Menu key; the menu is then worked with keys.
        const auto SortFromMenu = [&] {
            QTimer::singleShot(0, [] {
                auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(Menu != nullptr);
                // The underlined letter of "Упорядочить".
                QTest::sendKeyEvent(QTest::Click, Menu, Qt::Key(0x0423), QStringLiteral("у"), Qt::NoModifier);
            });
            const QPoint Pos = Grid.visualRect(Grid.currentIndex()).center();
            QContextMenuEvent Event(QContextMenuEvent::Keyboard, Pos, Grid.viewport()->mapToGlobal(Pos));
            QApplication::sendEvent(&Grid, &Event);
        };
        SortFromMenu();
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        QCOMPARE(Grid.currentIndex(), Grid.model()->index(0, 1));
        SortFromMenu();
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-U---"));
        QCOMPARE(F.GridRows(), ByCostDescending);
        QVERIFY(F.Messages.ErrorReports.empty());
    }
};

QF_UI_TEST_MAIN(TScreenReaderTest)
#include "ScreenReader_test.moc"
