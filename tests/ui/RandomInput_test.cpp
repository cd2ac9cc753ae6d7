#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/BackgroundWork.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <random>

namespace {

using namespace std::chrono_literals;

// Three reagents, so that the grid has rows and columns enough to sort and hide.
const char* const ThreeReagents = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
                                  "[Recipes]\r\nName: Меч; ServerType: Classic; UpgradeCost: 20\r\n"
                                  "[RecipesRegs]\r\n"
                                  "RecipeName: Меч; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n"
                                  "RecipeName: Меч; RegName: B; CraftPrcnt: 5; UpgradeCost: -1\r\n"
                                  "RecipeName: Меч; RegName: C; CraftPrcnt: 2; UpgradeCost: 7\r\n";

constexpr int ActionCount = 300;

unsigned Seed() {
    const char* Text = std::getenv("QF_RANDOM_INPUT_SEED");
    return Text != nullptr ? static_cast<unsigned>(std::strtoul(Text, nullptr, 10)) : 20261217u;
}

void PostText(QWidget& Receiver, const QString& Text) {
    for (const QChar Char : Text) {
        const auto Key = static_cast<Qt::Key>(Char.unicode());
        QCoreApplication::postEvent(&Receiver, new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier, Char));
        QCoreApplication::postEvent(&Receiver, new QKeyEvent(QEvent::KeyRelease, Key, Qt::NoModifier, Char));
    }
}

void PostDoubleClick(QWidget& Receiver, QPoint Pos) {
    PostClick(Receiver, Pos);
    const QPointF Global = Receiver.mapToGlobal(QPointF(Pos));
    QCoreApplication::postEvent(&Receiver, new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(Pos), Global,
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&Receiver, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(Pos), Global,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

QPoint Centre(const QWidget& Widget) {
    return Widget.rect().center();
}

} // namespace

// A player who does not wait: input of every kind (and a screen reader's toggle of the box) at random
// moments, much of it while a calculation or a sort runs in the background (each made to last a random time,
// some long enough for the progress dialog). The input is posted, so it arrives in whatever event loop runs
// next, as input typed into a busy window does. Nothing may crash or race (the suite runs under the
// sanitizers), and whenever the window is idle its grid must agree with the engine's answer and the check
// box.
class TRandomInputTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    void randomInputDuringBackgroundWork() {
        const unsigned UsedSeed = Seed();
        qInfo("seed %u (QF_RANDOM_INPUT_SEED repeats a run)", UsedSeed);
        std::mt19937 Random(UsedSeed);
        const auto Between = [&Random](int Low, int High) {
            return std::uniform_int_distribution<int>(Low, High)(Random);
        };

        TWindowFixture F(ThreeReagents);
        TMainF& Window = *F.Window;
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        QPushButton& CalcBut = F.Child<QPushButton>("CalcBut");
        QCheckBox& ShowBad = F.Child<QCheckBox>("ShowBadResultsChB");
        QTableWidget& Editor = F.RegsVLEditor();
        QTableView& Grid = F.ResultsGrid();
        Done.setText(QStringLiteral("80"));
        // Room for a few variants: the longer lists show their best rows, which header clicks
        // and the check box search for again.
        Window.Logic->Calculator->ResultsMemoryBudget = 6 * TCraftCalcEngine::PeakBytesPerResult(3);
        TLastingWork Lasting(0ms, 30ms);

        int Actions = 0;
        int IdleChecks = 0;
        int BestChecks = 0;
        QStringList Broken;
        const auto CheckIdleWindow = [&] {
            if (BackgroundWorkRunning()) {
                return;
            }
            ++IdleChecks;
            const TAnswerView Engine(Window);
            BestChecks += Engine->BestOf ? 1 : 0;
            const auto Rows = static_cast<std::size_t>(Grid.model()->rowCount());
            const std::size_t Expected =
                Engine->Results.size() -
                (ShowBad.isChecked() ? 0 : static_cast<std::size_t>(Engine->BadResultsCount));
            if (Rows != 0 && Rows != Expected) {
                Broken.push_back(QStringLiteral("action %1: %2 rows where the engine has %3 to show")
                                     .arg(Actions)
                                     .arg(Rows)
                                     .arg(Expected));
            }
            if (Engine->BestOf && Engine->BestWithNonOptimal != ShowBad.isChecked()) {
                Broken.push_back(
                    QStringLiteral("action %1: the check box is not what the best rows were chosen by")
                        .arg(Actions));
            }
            // Every cell is read: a grid pointing into a list that has gone would show here.
            F.GridRows();
        };

        QTimer Player;
        Player.setSingleShot(true);
        QObject::connect(&Player, &QTimer::timeout, [&] {
            CheckIdleWindow();
            Lasting.For = std::chrono::milliseconds(Between(0, 3) == 0 ? Between(300, 700) : Between(0, 250));
            if (!Window.isVisible()) {
                Window.show();
            }
            switch (Between(0, 11)) {
            case 0:
            case 1:
                PostClick(CalcBut, Centre(CalcBut));
                break;
            case 2:
            case 3: {
                QHeaderView& Header = *Grid.horizontalHeader();
                const int Columns = Grid.model()->columnCount();
                PostClick(*Header.viewport(), Columns > 0 ? HeaderSectionCentre(Grid, Between(0, Columns - 1))
                                                          : QPoint(10, Header.height() / 2));
                break;
            }
            case 4:
                if (Between(0, 1) == 0) {
                    PostClick(ShowBad, QPoint(6, ShowBad.height() / 2));
                } else {
                    // A screen reader's toggle, which reaches the box from the event loop, as input
                    // does, but is no input: nothing but the box's own handling can refuse it.
                    QMetaObject::invokeMethod(
                        &ShowBad,
                        [&ShowBad] {
                            QAccessible::queryAccessibleInterface(&ShowBad)->actionInterface()->doAction(
                                QAccessibleActionInterface::toggleAction());
                        },
                        Qt::QueuedConnection);
                }
                break;
            case 5:
                PostKey(Done, Qt::Key_Return);
                break;
            case 6:
                PostKey(Done, Qt::Key_End);
                for (int I = 0; I < 4; ++I) {
                    PostKey(Done, Qt::Key_Backspace);
                }
                PostText(Done, QString::number(Between(60, 99)));
                break;
            case 7:
                if (auto* Cell = Editor.findChild<QLineEdit*>(); Cell != nullptr && Cell->isVisible()) {
                    PostKey(*Cell, Qt::Key_End);
                    PostKey(*Cell, Qt::Key_Backspace);
                    PostKey(*Cell, Qt::Key_Backspace);
                    PostText(*Cell, QString::number(Between(-1, 4)));
                    PostKey(*Cell, Qt::Key_Return);
                } else {
                    const QRect Rect =
                        Editor.visualRect(Editor.model()->index(Between(0, 2), TLimitsEditor::LimitColumn));
                    PostDoubleClick(*Editor.viewport(), Rect.center());
                }
                break;
            case 8:
                if (QWidget* Modal = ShownProgressDialog()) {
                    PostKey(*Modal, Qt::Key_Escape);
                } else {
                    PostKey(Done, Qt::Key_Escape);
                }
                break;
            case 9:
                if (QProgressDialog* Dialog = ShownProgressDialog()) {
                    if (auto* Cancel = Dialog->findChild<QPushButton*>()) {
                        PostClick(*Cancel, Centre(*Cancel));
                    }
                } else {
                    PostKey(Grid, Qt::Key_Down);
                }
                break;
            case 10:
                // The title bar's close button.
                QMetaObject::invokeMethod(&Window, &QWidget::close, Qt::QueuedConnection);
                break;
            default:
                PostKey(Done, Qt::Key_Return);
                PostClick(CalcBut, Centre(CalcBut));
                break;
            }
            if (++Actions < ActionCount) {
                Player.start(Between(2, 40));
            }
        });
        Player.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(Actions >= ActionCount, 300'000);
        QTRY_VERIFY_WITH_TIMEOUT(!BackgroundWorkRunning(), 10'000);
        QTest::qWait(100);
        QTRY_VERIFY_WITH_TIMEOUT(!BackgroundWorkRunning(), 10'000);
        CheckIdleWindow();
        QVERIFY2(Broken.isEmpty(), qPrintable(Broken.join(QLatin1Char('\n'))));
        QVERIFY(IdleChecks > 0);
        QVERIFY(Lasting.Started > 0);
        qInfo("%d works started, %d of them stopped, %d idle checks, %d of them with the best rows only",
              Lasting.Started, Lasting.Stopped.load(), IdleChecks, BestChecks);

        // The window works on as before: a press calculates and shows what the inputs ask for.
        Window.show();
        Lasting.For = 0ms;
        if (auto* Cell = Editor.findChild<QLineEdit*>(); Cell != nullptr && Cell->isVisible()) {
            QTest::keyClick(Cell, Qt::Key_Escape);
        }
        for (int Row = 0; Row < 3; ++Row) {
            F.SetLimit(Row, QStringLiteral("0"));
        }
        F.SetAlreadyDone(QStringLiteral("95"));
        if (ShowBad.isChecked()) {
            F.ClickShowBad();
        }
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"1 20 0 0 1 0", "3 21 1 0 0 3"}));
    }
};

QF_UI_TEST_MAIN(TRandomInputTest)
#include "RandomInput_test.moc"
