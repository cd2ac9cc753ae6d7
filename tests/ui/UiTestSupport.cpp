/*
 * Drives the main window as a player would and reads back what it shows, so that tests can compare
 * plain strings. A fixture puts a configuration into its folder first and builds the window on
 * that folder afterwards; its setters and clicks then go through the window's child widgets, and
 * its readers take text from the editor and the results model. The message recorder and the
 * lasting work replace handlers that belong to the whole process, so each must outlive the actions
 * it observes and go before the next test. The free functions post input, find the progress dialog
 * and measure the layout.
 */
#include "UiTestSupport.h"

#include "ui/BackgroundWork.h"
#include "ui/UserMessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <thread>
#include <utility>

// B stands before A here, so file order and alphabetical order differ.
const char* const WorkedExampleConfig = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
                                        "[Recipes]\r\nName: Меч; ServerType: Classic; UpgradeCost: 20\r\n"
                                        "[RecipesRegs]\r\n"
                                        "RecipeName: Меч; RegName: B; CraftPrcnt: 5; UpgradeCost: -1\r\n"
                                        "RecipeName: Меч; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n";

// Only the first reagent line names the recipe, and the fractions are written with a decimal
// comma. A has no UpgradeCost of its own, while the recipe has 50.
const char* const SixSmallReagentsConfig = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
                                           "[Recipes]\r\nName: R; ServerType: S; UpgradeCost: 50\r\n"
                                           "[RecipesRegs]\r\n"
                                           "RecipeName: R; RegName: A; CraftPrcnt: 1\r\n"
                                           "RegName: B; CraftPrcnt: 0,7; UpgradeCost: 31\r\n"
                                           "RegName: C; CraftPrcnt: 0,5; UpgradeCost: 26\r\n"
                                           "RegName: D; CraftPrcnt: 0,3; UpgradeCost: 11\r\n"
                                           "RegName: E; CraftPrcnt: 0,2; UpgradeCost: 9\r\n"
                                           "RegName: G; CraftPrcnt: 0,1; UpgradeCost: 4\r\n";

// The current sinks are copied before the body replaces them, so recorders can be nested as long
// as they are destroyed in reverse order.
TMessageRecorder::TMessageRecorder()
    : FSavedLoader(UserMessages::LoaderErrorSink()), FSavedReport(UserMessages::ErrorReportSink()),
      FSavedReload(UserMessages::ReloadProblemsSink()) {
    // The handlers hold this object's address, so the recorder has to stay where it was built
    // while they are installed.
    UserMessages::LoaderErrorSink() = [this](const std::string& Text) { LoaderErrors.push_back(Text); };
    UserMessages::ErrorReportSink() = [this](const std::string& Text) { ErrorReports.push_back(Text); };
    UserMessages::ReloadProblemsSink() = [this](const std::string& Text) { ReloadProblems.push_back(Text); };
}

// Without this the sinks would keep calling into a destroyed recorder.
TMessageRecorder::~TMessageRecorder() {
    UserMessages::LoaderErrorSink() = FSavedLoader;
    UserMessages::ErrorReportSink() = FSavedReport;
    UserMessages::ReloadProblemsSink() = FSavedReload;
}

// An empty text writes no file at all, so the window starts on a folder without
// configs/config.ini. The file has to be written before the window is constructed on that folder.
TWindowFixture::TWindowFixture(const std::string& ConfigText) {
    if (!ConfigText.empty()) {
        RewriteConfig(ConfigText);
    }
    Window = std::make_unique<TMainF>(QDir::toNativeSeparators(Dir.path()).toStdString());
    Window->show();
}

// Can be called again later to replace the file under an open window; it does not itself tell the
// window to read it.
void TWindowFixture::RewriteConfig(const std::string& Text) const {
    QDir(Dir.path()).mkpath(QStringLiteral("configs"));
    QFile File(Dir.filePath(QStringLiteral("configs/config.ini")));
    // Opened without the Text flag, so the \r\n endings and the bytes of Cyrillic names reach the
    // disk unchanged.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("Cannot write the test configuration");
    }
    File.write(Text.data(), static_cast<qint64>(Text.size()));
}

TWindowFixture::~TWindowFixture() = default;

// The folder's name has both Cyrillic letters and spaces, so every path the window builds from it
// has to cope with them. The window is built but not shown.
TProgramDir::TProgramDir() {
    QDir(Temp.path()).mkdir(QStringLiteral("Папка с пробелами"));
    Window = std::make_unique<TMainF>(
        QDir::toNativeSeparators(Temp.filePath(QStringLiteral("Папка с пробелами"))).toStdString());
}

TProgramDir::~TProgramDir() = default;

// Gives the folder as the window's logic keeps it, not the path passed in. The reference points
// into the window, so it must not be kept beyond it.
const std::string& TProgramDir::AppDir() const {
    return Window->Logic->AppDir;
}

// Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is emitted
// by hand. It is sent even when Index was already the current one.
void TWindowFixture::Choose(QComboBox& Box, int Index) {
    Box.setCurrentIndex(Index);
    emit Box.activated(Index);
}

// The cell must already hold an item: item() gives null for an empty cell or a row out of range,
// and the result is used at once. The same goes for SetStock and SetPrice.
void TWindowFixture::SetLimit(int Row, const QString& Text) const {
    RegsVLEditor().item(Row, TLimitsEditor::LimitColumn)->setText(Text);
}

void TWindowFixture::SetStock(int Row, const QString& Text) const {
    RegsVLEditor().item(Row, TLimitsEditor::StockColumn)->setText(Text);
}

void TWindowFixture::SetPrice(int Row, const QString& Text) const {
    RegsVLEditor().item(Row, TLimitsEditor::PriceColumn)->setText(Text);
}

// Replaces the whole text in one step; Qt reports it through textChanged but not textEdited, which
// is kept for typing.
void TWindowFixture::SetAlreadyDone(const QString& Text) const {
    Child<QLineEdit>("AlreadyDoneEd").setText(Text);
}

// The click is delivered before this returns, so a handler connected directly has already run by
// then.
void TWindowFixture::PressCalc() const {
    QTest::mouseClick(&Child<QPushButton>("CalcBut"), Qt::LeftButton);
}

// Toggles the box, so a second call puts it back as it was.
void TWindowFixture::ClickShowBad() const {
    Child<QCheckBox>("ShowBadResultsChB").click();
}

// A header receives its mouse events on its viewport, and HeaderSectionCentre gives the point in
// that viewport's coordinates.
void TWindowFixture::ClickHeader(int Column) const {
    QTest::mouseClick(ResultsGrid().horizontalHeader()->viewport(), Qt::LeftButton, {},
                      HeaderSectionCentre(ResultsGrid(), Column));
}

QStringList TWindowFixture::Entries(const QComboBox& Box) {
    QStringList Texts;
    for (int I = 0; I < Box.count(); ++I) {
        Texts.push_back(Box.itemText(I));
    }
    return Texts;
}

// A cell without an item gives an empty string, so an index in the list is still the row's number.
QStringList TWindowFixture::EditorColumn(int Column) const {
    QStringList Texts;
    const QTableWidget& Editor = RegsVLEditor();
    for (int Row = 0; Row < Editor.rowCount(); ++Row) {
        const QTableWidgetItem* Item = Editor.item(Row, Column);
        Texts.push_back(Item != nullptr ? Item->text() : QString());
    }
    return Texts;
}

QStringList TWindowFixture::GridHeaders() const {
    const QAbstractItemModel& Model = *ResultsGrid().model();
    QStringList Texts;
    for (int Column = 0; Column < Model.columnCount(); ++Column) {
        Texts.push_back(Model.headerData(Column, Qt::Horizontal).toString());
    }
    return Texts;
}

// Read from the model and not the view, so rows scrolled out of sight are included. Cells are
// joined by one space: "1", "2", "3" give "1 2 3", and an empty middle cell leaves two spaces in a
// row.
QStringList TWindowFixture::GridRows() const {
    const QAbstractItemModel& Model = *ResultsGrid().model();
    QStringList Rows;
    for (int Row = 0; Row < Model.rowCount(); ++Row) {
        QStringList Cells;
        for (int Column = 0; Column < Model.columnCount(); ++Column) {
            Cells.push_back(Model.data(Model.index(Row, Column)).toString());
        }
        Rows.push_back(Cells.join(QLatin1Char(' ')));
    }
    return Rows;
}

// One letter a column: B for bold, U for underlined, X for both and - for neither, also where the
// model gives no font. Plain, bold and both give "-BX".
QString TWindowFixture::HeaderMarks() const {
    const QAbstractItemModel& Model = *ResultsGrid().model();
    QString Marks;
    for (int Column = 0; Column < Model.columnCount(); ++Column) {
        const QVariant Font = Model.headerData(Column, Qt::Horizontal, Qt::FontRole);
        const bool Bold = Font.isValid() && Font.value<QFont>().bold();
        const bool Underlined = Font.isValid() && Font.value<QFont>().underline();
        Marks += Bold ? (Underlined ? QStringLiteral("X") : QStringLiteral("B"))
                      : (Underlined ? QStringLiteral("U") : QStringLiteral("-"));
    }
    return Marks;
}

// Makes background work last up to Lasting unless it is stopped, and take Linger more to end once
// it is.
TLastingWork::TLastingWork(std::chrono::milliseconds Lasting, std::chrono::milliseconds Linger)
    : For(Lasting) {
    BackgroundWorkStartHook() = [this, Linger](TCalcProgress& Progress) {
        ++Started;
        // Counted from the start of the work, not from its first report: with 200 ms and a first
        // report after 50 ms, the hold is about 150 ms.
        const auto Deadline = std::chrono::steady_clock::now() + For;
        // The listener hears the work's first report on the working thread and holds the work there.
        Progress.Listener = [this, &Progress, Deadline, Linger, Held = false](double) mutable {
            // Later reports pass straight through, so the work is held once and not at every step.
            if (Held) {
                return;
            }
            Held = true;
            while (!Progress.StopRequested() && std::chrono::steady_clock::now() < Deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (Progress.StopRequested()) {
                // Raised before the lingering sleep, so the stop can be seen while the work is
                // still winding down. Work that runs to its deadline unstopped is not counted.
                ++Stopped;
                std::this_thread::sleep_for(Linger);
            }
        };
    };
}

// Clears the hook instead of restoring an earlier one, so two of these cannot be nested. A
// listener already handed out still points to this object, so its work must be over by now.
TLastingWork::~TLastingWork() {
    BackgroundWorkStartHook() = nullptr;
}

// A progress dialog can exist hidden until its minimum duration has passed, so only a visible one
// counts. Gives null when there is none.
QProgressDialog* ShownProgressDialog() {
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        auto* Dialog = qobject_cast<QProgressDialog*>(Window);
        if (Dialog != nullptr && Dialog->isVisible()) {
            return Dialog;
        }
    }
    return nullptr;
}

// Posted events wait for the event loop, so a key can be queued before a call that opens a modal
// dialog and blocks. The queue owns the events. Only Return carries text; a letter sent this way
// would type nothing.
void PostKey(QWidget& Receiver, Qt::Key Key) {
    const QString Text = Key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    QCoreApplication::postEvent(&Receiver, new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier, Text));
    QCoreApplication::postEvent(&Receiver, new QKeyEvent(QEvent::KeyRelease, Key, Qt::NoModifier, Text));
}

// Queued like the keys of PostKey; Pos is in the receiver's own coordinates.
void PostClick(QWidget& Receiver, QPoint Pos) {
    const QPointF Global = Receiver.mapToGlobal(QPointF(Pos));
    QCoreApplication::postEvent(&Receiver, new QMouseEvent(QEvent::MouseButtonPress, QPointF(Pos), Global,
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The buttons still held are none here, since the left one has just been let go.
    QCoreApplication::postEvent(&Receiver, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(Pos), Global,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The viewport position already allows for horizontal scrolling. A section at 100 that is 80 wide,
// in a header 24 high, gives (140, 12).
QPoint HeaderSectionCentre(const QTableView& Grid, int Column) {
    const QHeaderView& Header = *Grid.horizontalHeader();
    return {Header.sectionViewportPosition(Column) + Header.sectionSize(Column) / 2, Header.height() / 2};
}

// Plain text is returned untouched, because passing it through HTML would collapse its line
// breaks. "<b>a</b><br>c" becomes "a" and "c" on two lines.
QString ShownText(const QString& Text) {
    if (!Qt::mightBeRichText(Text)) {
        return Text;
    }
    QTextDocument Document;
    Document.setHtml(Text);
    return Document.toPlainText();
}

// Lets a test look for a phrase wherever its lines break: the two lines of "<b>a</b><br>c" come
// back as "a c".
QString ShownWords(const QString& Text) {
    return ShownText(Text).split(QLatin1Char('\n')).join(QLatin1Char(' '));
}

namespace {

// Controls a player reads or uses; containers (pages, frames, scroll areas' insides) are not.
bool IsControl(const QWidget& Widget) {
    return qobject_cast<const QLabel*>(&Widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(&Widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&Widget) != nullptr ||
           qobject_cast<const QComboBox*>(&Widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&Widget) != nullptr;
}

// The width a label's or button's text has, and the width it needs (a wrapping label's height); a button's
// size hint counts the style's minimum width besides the text, so a button is measured by its contents'
// rectangle.
std::pair<int, int> TextRoom(const QWidget& Widget) {
    if (const auto* Label = qobject_cast<const QLabel*>(&Widget)) {
        // A label that wraps needs the height of its lines at its width.
        if (Label->wordWrap()) {
            return {Label->height(), Label->heightForWidth(Label->width())};
        }
        return {Label->width(), Label->sizeHint().width()};
    }
    const auto* Button = qobject_cast<const QAbstractButton*>(&Widget);
    if (Button == nullptr || Button->text().isEmpty()) {
        // Equal numbers mean no shortage to the caller, so views, line edits, combo boxes and
        // buttons without text pass.
        return {0, 0};
    }
    QStyleOptionButton Option;
    Option.initFrom(Button);
    Option.text = Button->text();
    const bool IsCheckBox = qobject_cast<const QCheckBox*>(Button) != nullptr;
    const QRect Contents = Button->style()->subElementRect(
        IsCheckBox ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &Option, Button);
    return {Contents.width(), Button->fontMetrics().horizontalAdvance(Button->text())};
}

QString NameOf(const QWidget& Widget) {
    return Widget.objectName().isEmpty() ? QString::fromLatin1(Widget.metaObject()->className())
                                         : Widget.objectName();
}

} // namespace

// Gives one sentence for each problem and an empty list when there is none. Hidden controls are
// skipped, so the window must be shown, and each page of a pager brought to the front, before it
// is measured.
QStringList LayoutProblems(const QWidget& Window) {
    QStringList Problems;
    QList<const QWidget*> Controls;
    for (const QWidget* Widget : Window.findChildren<const QWidget*>()) {
        if (!Widget->isVisible() || !IsControl(*Widget) || Widget->window() != &Window) {
            continue;
        }
        // Cells, headers, scroll bars and a part laid over a view (its frozen columns) belong to it.
        if (Widget->parentWidget() != nullptr &&
            (qobject_cast<const QAbstractScrollArea*>(Widget->parentWidget()->parentWidget()) != nullptr ||
             qobject_cast<const QAbstractItemView*>(Widget->parentWidget()) != nullptr)) {
            // The view itself is still checked. A control on a scroll area's page is too, since
            // its parent is the page and its grandparent the viewport, not the scroll area.
            continue;
        }
        Controls.push_back(Widget);
        const auto [Room, Needed] = TextRoom(*Widget);
        if (Room < Needed) {
            Problems << QStringLiteral("%1 has %2 pixels for its text, which needs %3")
                            .arg(NameOf(*Widget))
                            .arg(Room)
                            .arg(Needed);
        }
        // A widget's geometry is in its parent's coordinates, so it is compared with the parent's
        // rect, which starts at (0, 0).
        if (Widget->parentWidget() != nullptr &&
            !Widget->parentWidget()->rect().contains(Widget->geometry())) {
            Problems << QStringLiteral("%1 reaches out of %2")
                            .arg(NameOf(*Widget), NameOf(*Widget->parentWidget()));
        }
    }
    // Each pair is taken once, and only siblings are compared, as their geometries share one
    // coordinate system. Neighbours that merely touch, one 50 wide at 0 and the next at 50, do not
    // intersect.
    for (qsizetype I = 0; I < Controls.size(); ++I) {
        for (qsizetype J = I + 1; J < Controls.size(); ++J) {
            const QWidget& A = *Controls[I];
            const QWidget& B = *Controls[J];
            if (A.parentWidget() == B.parentWidget() && A.geometry().intersects(B.geometry())) {
                Problems << QStringLiteral("%1 and %2 overlap").arg(NameOf(A), NameOf(B));
            }
        }
    }
    return Problems;
}

// While there is no answer, an empty engine shared by all views stands in, so a test can read it
// without a check. Use the operator afresh after each calculation instead of keeping the
// reference.
const TCraftCalcEngine& TAnswerView::operator*() const {
    static const TCraftCalcEngine None;
    const TAnswer& Answer = FWindow.Logic->Calculator->Answer();
    return Answer ? Answer->Engine() : None;
}

// Builds one recipe with twelve reagents of equal CraftPrcnt, their names ranging from one short
// word to three.
std::string TwelveReagentsConfig() {
    const char* const Names[] = {"Сердце огненного феникса",
                                 "Пыль звёздного клёна",
                                 "Лунный камень",
                                 "Сок огнецвета",
                                 "Чешуя речного змея",
                                 "Янтарная смола",
                                 "Перо грозовой совы",
                                 "Корень мандрагоры",
                                 "Слеза русалки",
                                 "Коготь пещерного медведя",
                                 "Ртуть",
                                 "Эссенция тумана"};
    std::string Text = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Recipes]\r\n"
                       "Name: Посох; ServerType: S; UpgradeCost: 20\r\n[RecipesRegs]\r\n";
    // Falls by one with each reagent, so no two prices are equal: 30 for the first, 19 for the
    // twelfth.
    int Price = 30;
    for (const char* Name : Names) {
        Text += std::string("RecipeName: Посох; RegName: ") + Name +
                "; CraftPrcnt: 10; UpgradeCost: " + std::to_string(Price--) + "\r\n";
    }
    return Text;
}
