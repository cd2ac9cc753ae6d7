/*
 * Tests the About dialog and the Help menu entries in front of it and of the manual, against a
 * main window in a temporary program directory. The dialog is either built directly on the stack,
 * to check layout, focus and buttons, or opened modally through the menu, where a polling timer
 * inspects and closes it. Document starts pass through the process-wide DocumentStarter(), which
 * some tests replace with a recorder or a throwing function and must put back, because later tests
 * use the same one. Failures are read from the lists of a TMessageRecorder.
 */
#include "UiTestSupport.h"
#include "core/ProgramVersion.h"
#include "platform/ProcessStart.h"
#include "ui/AboutForm.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using TStart = std::pair<std::string, std::string>;

// Takes over the document starter for its lifetime: every start is recorded, none is made.
class TStartRecorder final {
public:
    // FSaved must copy the current starter before the body replaces it. The new starter returns
    // normally, so the calling code sees a successful start.
    TStartRecorder() : FSaved(DocumentStarter()) {
        DocumentStarter() = [this](const std::string& Program, const std::string& Document) {
            Starts.emplace_back(Program, Document);
        };
    }
    // Restores whatever was installed at construction, so overlapping recorders have to end in the
    // reverse order of their creation.
    ~TStartRecorder() { DocumentStarter() = FSaved; }
    // The installed lambda holds this object's address. A copy would leave it recording into the
    // original, and both destructors would restore the starter.
    TStartRecorder(const TStartRecorder&) = delete;
    TStartRecorder& operator=(const TStartRecorder&) = delete;

    std::vector<TStart> Starts;

private:
    TDocumentStarter FSaved;
};

// Searches the whole subtree, not just direct children. A missing name or a wrong type aborts the
// run through qFatal, so callers may use the reference without a check.
template <typename T> T& Child(const QWidget& Parent, const char* Name) {
    T* Found = Parent.findChild<T*>(QString::fromLatin1(Name));
    if (Found == nullptr) {
        qFatal("No child %s", Name);
    }
    return *Found;
}

// The order of the names here has to match the order of the texts in ExpectedLabels, because the
// lists are compared entry by entry.
QStringList LabelTexts(const QWidget& Dialog) {
    QStringList Texts;
    for (const char* Name : {"AppNameLab", "DescrLab", "VerCaptLab", "VerLab", "CopyrightLab"}) {
        Texts << Child<QLabel>(Dialog, Name).text();
    }
    return Texts;
}

// The version is the project's, formatted as the version text.
const QStringList ExpectedLabels{"quillforge", "Калькулятор крафта для Велимории",
                                 "Версия:", QString::fromStdString(ProgramVersionText()),
                                 "© 2026 quillforge developers"};

// What one modal opening of the About dialog showed before CloseBut ended it.
struct TOpening {
    // Becomes null when the dialog is destroyed, which lets the tests tell a dialog that was freed
    // from one that was merely hidden.
    QPointer<QWidget> Dialog;
    QStringList Labels;
    // Starts false, so an opening that was never inspected fails the callers' check.
    bool Modal = false;
};

// Opens the dialog through the Help menu's entry, which opens it from the event loop; a timer inside
// its modal loop reads it and presses its close button.
TOpening OpenAndClose(TMainF& Window) {
    TOpening Seen;
    bool Closed = false;
    // A named std::function rather than a plain lambda, because it has to pass itself to the next
    // timer shot while no dialog is visible yet.
    std::function<void()> Inspect = [&] {
        auto* Dialog = qobject_cast<TAboutF*>(QApplication::activeModalWidget());
        if (Dialog == nullptr || !Dialog->isVisible()) {
            QTimer::singleShot(10, Inspect);
            return;
        }
        Seen.Dialog = Dialog;
        // Everything is read before the click below, since closing may destroy the dialog and its
        // labels.
        Seen.Labels = LabelTexts(*Dialog);
        Seen.Modal = Dialog->isModal() && Dialog->parentWidget() == &Window;
        QTest::mouseClick(&Child<QPushButton>(*Dialog, "CloseBut"), Qt::LeftButton);
        Closed = true;
    };
    // Scheduled before the menu entry is triggered, as the modal loop may hold up the code after
    // it. A first look that comes too early only costs another 10 ms.
    QTimer::singleShot(0, Inspect);
    Window.findChild<QAction*>(QStringLiteral("AboutMenu"))->trigger();
    // Not seen to close: the callers' check of the dialog's modality fails.
    if (!QTest::qWaitFor([&] { return Closed && Seen.Dialog.isNull(); })) {
        Seen.Modal = false;
    }
    return Seen;
}

} // namespace

class TAboutFormTest final : public QObject {
    Q_OBJECT

private slots:
    void dialogHasItsControlsAndTexts() {
        const TProgramDir Dir;
        // The main window is the parent, yet the dialog lives on the stack. Declared after Dir, it
        // is destroyed first and leaves its parent's child list, so the window never deletes it a
        // second time.
        TAboutF Dialog(*Dir.Window->Logic, Dir.Window.get());
        Dialog.show();
        QCOMPARE(Dialog.objectName(), QStringLiteral("AboutF"));
        QCOMPARE(Dialog.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(Dialog.size(), QSize(453, 348));
        // Minimum and maximum both equal the actual size, which is what keeps the user from
        // resizing the dialog.
        QCOMPARE(Dialog.minimumSize(), QSize(453, 348));
        QCOMPARE(Dialog.maximumSize(), QSize(453, 348));
        const Qt::WindowFlags Flags = Dialog.windowFlags();
        for (const Qt::WindowType Flag : {Qt::Dialog, Qt::CustomizeWindowHint, Qt::WindowTitleHint,
                                          Qt::WindowCloseButtonHint, Qt::MSWindowsFixedSizeDialogHint}) {
            QVERIFY(Flags.testFlag(Flag));
        }
        QVERIFY(!Flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowContextHelpButtonHint));

        QCOMPARE(LabelTexts(Dialog), ExpectedLabels);
        const QRect Caption = Child<QLabel>(Dialog, "VerCaptLab").geometry();
        // The version starts 3 pixels after the caption's right edge, whatever width the caption's
        // font gives it: a caption at x 10 that is 50 wide puts it at x 63.
        QCOMPARE(Child<QLabel>(Dialog, "VerLab").pos(), QPoint(Caption.x() + Caption.width() + 3, 50));
        QCOMPARE(Child<QLabel>(Dialog, "CopyrightLab").pos(), QPoint(10, 70));

        const auto& CloseBut = Child<QPushButton>(Dialog, "CloseBut");
        const auto& LicenseBut = Child<QPushButton>(Dialog, "LicenseBut");
        QCOMPARE(CloseBut.text(), QStringLiteral("Закрыть"));
        QCOMPARE(CloseBut.geometry(), QRect(373, 318, 75, 25));
        QCOMPARE(LicenseBut.text(), QStringLiteral("Текст соглашения с пользователем"));
        // The button ends at x 131 + 238 = 369, 4 pixels before CloseBut at 373. Both end at y
        // 343, 5 pixels above the dialog's bottom edge at 348.
        QCOMPARE(LicenseBut.geometry(), QRect(131, 318, 238, 25));

        const auto& Memo = Child<QPlainTextEdit>(Dialog, "UsedLibsMemo");
        QCOMPARE(Memo.geometry(), QRect(4, 89, 445, 225));
        const QStringList Credits = Memo.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(Credits.size(), 12);
        // Counts the lines that are exactly empty: of the 12 lines, one is a blank separator.
        QCOMPARE(Credits.count(QString()), 1);
        QVERIFY(Credits.join(QLatin1Char(' ')).contains(QStringLiteral("Qt 6")));
        QCOMPARE(Memo.palette().color(QPalette::Base), Memo.palette().color(QPalette::Button));
        QCOMPARE(Memo.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(Memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!Memo.isReadOnly());
    }

    // Every text shows whole and nothing overlaps; run once more at 150 % scaling by the suite.
    void controlsFitAndDoNotOverlap() {
        const TProgramDir Dir;
        TAboutF Dialog(*Dir.Window->Logic, Dir.Window.get());
        Dialog.show();
        const QStringList Problems = LayoutProblems(Dialog);
        QVERIFY2(Problems.isEmpty(), qPrintable(Problems.join(QStringLiteral("; "))));
    }

    void tabOrderIsCloseMemoLicense() {
        const TProgramDir Dir;
        TAboutF Dialog(*Dir.Window->Logic, Dir.Window.get());
        Dialog.show();
        Dialog.activateWindow();
        // Focus is only given to a widget of the active window. Without this wait focusWidget()
        // could still be null and the next line would dereference it.
        QVERIFY(QTest::qWaitForWindowActive(&Dialog));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CloseBut"));
        QStringList Order;
        // Three presses for three controls: the last one has to wrap round to CloseBut, which
        // shows that no other control takes part in the tab cycle.
        for (int I = 0; I < 3; ++I) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(Order, QStringList({"UsedLibsMemo", "LicenseBut", "CloseBut"}));
    }

    void everyOpeningIsANewModalDialogWithTheSameTexts() {
        const TProgramDir Dir;
        const TOpening First = OpenAndClose(*Dir.Window);
        QVERIFY(First.Modal);
        QCOMPARE(First.Labels, ExpectedLabels);
        // Freed as soon as it closed, so the second opening cannot be the same object.
        QVERIFY(First.Dialog.isNull());
        const TOpening Second = OpenAndClose(*Dir.Window);
        QVERIFY(Second.Modal);
        QCOMPARE(Second.Labels, ExpectedLabels);
        QVERIFY(Second.Dialog.isNull());
        // Looks through the window's children as well, so a dialog left hidden under its parent
        // would be found.
        QVERIFY(Dir.Window->findChildren<TAboutF*>().isEmpty());
    }

    void licenseButtonStartsTheViewerEachTime() {
        const TProgramDir Dir;
        TStartRecorder Recorder;
        TAboutF Dialog(*Dir.Window->Logic, Dir.Window.get());
        Dialog.show();
        QTest::mouseClick(&Child<QPushButton>(Dialog, "LicenseBut"), Qt::LeftButton);
        QTest::mouseClick(&Child<QPushButton>(Dialog, "LicenseBut"), Qt::LeftButton);
        // The file name is appended directly, so AppDir() has to end with a separator.
        const TStart License{DocumentViewer, Dir.AppDir() + "License.txt"};
        QCOMPARE(Recorder.Starts, std::vector<TStart>({License, License}));
        QVERIFY(Dialog.isVisible());
    }

    void manualOpensReadmeFromTheProgramDirectory() {
        const TProgramDir Dir;
        TStartRecorder Recorder;
        // Guards the test's own premise: a path with blanks must reach the starter whole and
        // without added quotes.
        QVERIFY(QString::fromStdString(Dir.AppDir()).contains(QStringLiteral("Папка с пробелами")));
        Child<QAction>(*Dir.Window, "ManualMenu").trigger();
        // From the event loop, so that a screen reader's press of the entry returns at once.
        QVERIFY(Recorder.Starts.empty());
        QTRY_COMPARE(Recorder.Starts, std::vector<TStart>({{DocumentViewer, Dir.AppDir() + "readme.txt"}}));
    }

    // The desktop's opener starts, finds no program for the document and exits with failure: the
    // user hears of it as of a viewer that could not start.
    void openerThatFailsIsReported() {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps no handle of the viewer it starts");
#else
        const TProgramDir Dir;
        TMessageRecorder Messages;
        // An empty file is enough, but it must exist: for a missing one the program reports "файл
        // не найден" and never gets as far as the opener.
        QFile Readme(QString::fromStdString(Dir.AppDir() + "readme.txt"));
        QVERIFY(Readme.open(QIODevice::WriteOnly));
        Readme.close();
        QTemporaryDir Bin;
        QFile Opener(Bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(Opener.open(QIODevice::WriteOnly));
        Opener.write("#!/bin/sh\nexit 3\n");
        Opener.close();
        Opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray SavedPath = qgetenv("PATH");
        // The temporary directory goes first, so its xdg-open is found before one of the system;
        // the rest of the path stays usable.
        qputenv("PATH", QFile::encodeName(Bin.path()) + ':' + SavedPath);
        Child<QAction>(*Dir.Window, "ManualMenu").trigger();
        // The trigger only queues the start. It has to run here, while PATH still leads to the
        // script; restored any earlier, PATH would lead to the system's own opener.
        QCoreApplication::processEvents();
        qputenv("PATH", SavedPath);
        const std::string ReadmePath = Dir.AppDir() + "readme.txt";
        // The exit status arrives after the start has returned, so the comparison is repeated with
        // the event loop running until the report is there.
        QTRY_COMPARE(Messages.ErrorReports,
                     std::vector<std::string>({"Не удалось открыть " + ReadmePath +
                                               ": в системе не настроена программа для текстовых файлов. "
                                               "Откройте этот файл любым текстовым редактором. (Команда "
                                               "xdg-open \"" +
                                               ReadmePath + "\" завершилась с кодом 3.)"}));
#endif
    }

    // The same message on every system, before any viewer starts (the viewer of the system may not
    // say that the file is missing, or say it in a window of its own).
    void missingManualIsReported() {
        const TProgramDir Dir;
        TMessageRecorder Messages;
        Child<QAction>(*Dir.Window, "ManualMenu").trigger();
        QTRY_COMPARE(Messages.ErrorReports,
                     std::vector<std::string>({"Не удалось открыть " +
                                               CommandLineText(DocumentViewer, Dir.AppDir() + "readme.txt") +
                                               ": файл не найден"}));
    }

    void failedStartIsReportedAndTheDialogStays() {
        const TProgramDir Dir;
        TMessageRecorder Messages;
        const TDocumentStarter Saved = DocumentStarter();
        DocumentStarter() = [](const std::string&, const std::string&) {
            throw std::runtime_error("Не удалось запустить viewer: код ошибки 2");
        };
        TAboutF Dialog(*Dir.Window->Logic, Dir.Window.get());
        Dialog.show();
        QTest::mouseClick(&Child<QPushButton>(Dialog, "LicenseBut"), Qt::LeftButton);
        // Restored before the first check, because a failing QCOMPARE returns from the test at
        // once and would leave the throwing starter to the tests after it.
        DocumentStarter() = Saved;
        QCOMPARE(Messages.ErrorReports,
                 std::vector<std::string>({"Не удалось запустить viewer: код ошибки 2"}));
        QVERIFY(Dialog.isVisible());
    }
};

// Expands to main(), which creates the application object before the test object, as widgets need
// one to exist.
QF_UI_TEST_MAIN(TAboutFormTest)
#include "aboutform_test.moc"
