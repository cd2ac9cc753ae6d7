#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/WindowPlacement.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {

// Twelve reagents, most of their names longer than the designed name column.
const char* const TwelveLongNamesConfig =
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Recipes]\r\nName: Посох двенадцати стихий; ServerType: S; UpgradeCost: 50\r\n"
    "[RecipesRegs]\r\n"
    "RecipeName: Посох двенадцати стихий; RegName: Сердце огненного дракона; CraftPrcnt: 6\r\n"
    "RegName: Пыль звёздного клёна; CraftPrcnt: 5,5\r\n"
    "RegName: Слеза ледяной нимфы с северных гор; CraftPrcnt: 5\r\n"
    "RegName: Перо; CraftPrcnt: 4,5\r\n"
    "RegName: Чешуя морского змея из глубин; CraftPrcnt: 4\r\n"
    "RegName: Корень мандрагоры, выкопанный в полночь; CraftPrcnt: 3,5\r\n"
    "RegName: Осколок лунного камня; CraftPrcnt: 3\r\n"
    "RegName: Эссенция грозового облака; CraftPrcnt: 2,5\r\n"
    "RegName: Янтарь с застывшим древним жуком; CraftPrcnt: 2\r\n"
    "RegName: Мох с камней забытого храма; CraftPrcnt: 1,5\r\n"
    "RegName: Кристалл; CraftPrcnt: 1\r\n"
    "RegName: Пепел феникса, собранный на рассвете; CraftPrcnt: 0,5\r\n";

// The smallest work area the window is made for: 1366 × 768 at 150 % under a taskbar of 60 pixels,
// less the frame Windows 10 draws.
const QSize SmallestRoom(1366 * 2 / 3 - 16, (768 - 60) * 2 / 3 - 40);

// Every column of the editor within its viewport, the price with room for the lowest price there is.
void VerifyEditorColumnsInView(const QTableWidget& Editor) {
    QVERIFY(!Editor.horizontalScrollBar()->isVisible());
    constexpr int Last = TLimitsEditor::PriceColumn;
    QCOMPARE(Editor.columnViewportPosition(Last) + Editor.columnWidth(Last), Editor.viewport()->width());
    QVERIFY(Editor.columnWidth(Last) >=
            Editor.fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 8);
    QVERIFY(Editor.columnWidth(TLimitsEditor::NameColumn) >= 100);
}

bool AllRowsInView(const QTableWidget& Editor) {
    return !Editor.verticalScrollBar()->isVisible() &&
           Editor.rowViewportPosition(Editor.rowCount() - 1) + Editor.rowHeight(Editor.rowCount() - 1) <=
               Editor.viewport()->height();
}

int WidestName(const QTableWidget& Editor) {
    int Widest = 0;
    for (int Row = 0; Row < Editor.rowCount(); ++Row) {
        Widest = std::max(Widest, Editor.fontMetrics().horizontalAdvance(Editor.item(Row, 0)->text()));
    }
    return Widest;
}

void VerifyNoLayoutProblems(const QWidget& Window) {
    const QStringList Problems = LayoutProblems(Window);
    QVERIFY2(Problems.isEmpty(), qPrintable(Problems.join(QStringLiteral("; "))));
}

} // namespace

// The window's layout for a recipe of twelve reagents with long names at its first size, its minimum
// size and maximised. CTest runs the suite on a screen of 1920 × 1080 pixels at 100 % and again at
// 150 % (QT_SCALE_FACTOR), where the window's first size no longer fits.
class TLayoutTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    void firstSizeFitsTheWorkArea_data() {
        QTest::addColumn<QSize>("WorkArea");
        QTest::addColumn<QSize>("First");
        const QSize Designed(728, 731);
        QTest::newRow("1920 x 1080 at 100 %, taskbar 40") << QSize(1920, 1040) << Designed;
        QTest::newRow("1920 x 1080 at 125 %, taskbar 48") << QSize(1536, 825) << Designed;
        QTest::newRow("1920 x 1080 at 150 %, taskbar 60") << QSize(1280, 680) << QSize(728, 640);
        QTest::newRow("1366 x 768 at 150 %, taskbar 60") << QSize(910, 472) << QSize(728, 432);
        QTest::newRow("narrower than the design") << QSize(700, 1000) << QSize(684, 731);
        QTest::newRow("smaller than the minimum") << QSize(533, 360) << QSize(660, 386);
    }

    void firstSizeFitsTheWorkArea() {
        QFETCH(QSize, WorkArea);
        QFETCH(QSize, First);
        QCOMPARE(FirstWindowSize(QSize(728, 731), QSize(660, 386), QMargins(8, 32, 8, 8), WorkArea), First);
    }

    void firstSize() {
        TWindowFixture F(TwelveLongNamesConfig);
        const QRect Room = F.Window->screen()->availableGeometry();
        // The suite's screen, read from its file: on Qt's own offscreen screen this suite proves nothing.
        QCOMPARE(Room.width(), qRound(1920 / F.Window->devicePixelRatioF()));
        QVERIFY(Room.contains(F.Window->frameGeometry()));
        const int DesignedHeight =
            687 + F.Child<QWidget>("MainF_Menu").height() + F.Child<QWidget>("AnswerLab").minimumHeight();
        if (Room.height() >= DesignedHeight + 8) {
            QCOMPARE(F.Window->size(), QSize(728, DesignedHeight));
        } else {
            QCOMPARE(F.Window->width(), 728);
            QCOMPARE(F.Window->frameGeometry().height(), Room.height());
        }
        VerifyNoLayoutProblems(*F.Window);
        const QTableWidget& Editor = F.RegsVLEditor();
        QCOMPARE(Editor.rowCount(), 12);
        // The twelve rows have room at either scale, and the grid keeps the rest.
        QTRY_VERIFY(AllRowsInView(Editor));
        QVERIFY(F.ResultsGrid().height() >= 100);
        VerifyEditorColumnsInView(Editor);
        // The designed width for the names at least, and what the prices leave for the longest.
        QVERIFY(Editor.columnWidth(TLimitsEditor::NameColumn) > 150);
    }

    void minimumSize() {
        TWindowFixture F(TwelveLongNamesConfig);
        const QSize Minimum = F.Window->minimumSize();
        QVERIFY2(Minimum.boundedTo(SmallestRoom) == Minimum,
                 qPrintable(QStringLiteral("%1 x %2").arg(Minimum.width()).arg(Minimum.height())));
        F.Window->resize(200, 200);
        QTRY_COMPARE(F.Window->size(), Minimum);
        VerifyNoLayoutProblems(*F.Window);
        const QTableWidget& Editor = F.RegsVLEditor();
        QTRY_VERIFY(Editor.verticalScrollBar()->isVisible());
        VerifyEditorColumnsInView(Editor);
        QVERIFY(F.ResultsGrid().height() >= F.ResultsGrid().minimumHeight());
        // A long search beside the recipe list is cut to its room and widens nothing.
        for (const QChar Letter : QStringLiteral("посох двенадцати стихий")) {
            QTest::sendKeyEvent(QTest::Click, &F.RecipeCB(), Qt::Key(Letter.toUpper().unicode()),
                                QString(Letter), Qt::NoModifier);
        }
        QCOMPARE(F.RecipeCB().count(), 1);
        QVERIFY(!F.Child<QLabel>("RecipeFindLab").text().isEmpty());
        QCOMPARE(F.Window->size(), Minimum);
        VerifyNoLayoutProblems(*F.Window);
        // A long answer line takes its lines from the page, which still has room for it.
        F.SetLimit(0, QStringLiteral("-1"));
        F.SetAlreadyDone(QStringLiteral("90"));
        F.PressCalc();
        F.SetAlreadyDone(QStringLiteral("91"));
        const QLabel& Answer = F.Child<QLabel>("AnswerLab");
        QTRY_VERIFY(Answer.height() >= Answer.heightForWidth(Answer.width()));
        VerifyNoLayoutProblems(*F.Window);
    }

    void maximised() {
        TWindowFixture F(TwelveLongNamesConfig);
        F.Window->showMaximized();
        // Within a pixel: at 150 % the screen's pixels are a pixel and a half of the window's.
        const QRect Room = F.Window->screen()->availableGeometry();
        QTRY_VERIFY(Room.contains(F.Window->frameGeometry()) &&
                    Room.width() - F.Window->frameGeometry().width() <= 1 &&
                    Room.height() - F.Window->frameGeometry().height() <= 1);
        VerifyNoLayoutProblems(*F.Window);
        const QTableWidget& Editor = F.RegsVLEditor();
        QTRY_VERIFY(AllRowsInView(Editor));
        VerifyEditorColumnsInView(Editor);
        // Every name whole, and the grid has the rest of the page.
        QVERIFY(Editor.columnWidth(TLimitsEditor::NameColumn) >= WidestName(Editor) + 8);
        QVERIFY(F.ResultsGrid().height() > F.ResultsGrid().minimumHeight());
    }

    // From the shortest window up, the editor grows first, to its twelve rows, and the grid only then.
    void editorGrowsUpToItsRowsThenTheGrid() {
        TWindowFixture F(TwelveLongNamesConfig);
        const QTableWidget& Editor = F.RegsVLEditor();
        const QTableView& Grid = F.ResultsGrid();
        const int Top = F.Window->screen()->availableGeometry().height() - 40;
        F.Window->resize(F.Window->width(), F.Window->minimumHeight());
        QTRY_COMPARE(F.Window->height(), F.Window->minimumHeight());
        QTRY_VERIFY(Editor.verticalScrollBar()->isVisible());
        bool EditorFull = false;
        for (int Height = F.Window->minimumHeight() + 20; Height <= Top; Height += 20) {
            const int EditorBefore = Editor.height();
            const int GridBefore = Grid.height();
            F.Window->resize(F.Window->width(), Height);
            QTRY_COMPARE(F.Window->height(), Height);
            const int EditorGrew = Editor.height() - EditorBefore;
            const int GridGrew = Grid.height() - GridBefore;
            QCOMPARE(EditorGrew + GridGrew, 20);
            if (EditorFull) {
                QCOMPARE(EditorGrew, 0);
            }
            EditorFull = Editor.height() == Editor.maximumHeight();
            QVERIFY(GridGrew == 0 || EditorFull);
        }
        QVERIFY(EditorFull);
        QTRY_VERIFY(AllRowsInView(Editor));

        // A recipe of two reagents keeps the designed editor, and the grid the rest.
        TWindowFixture Two(WorkedExampleConfig);
        QCOMPARE(Two.RegsVLEditor().height(), 120);
    }
};

QF_UI_TEST_MAIN(TLayoutTest)
#include "Layout_test.moc"
