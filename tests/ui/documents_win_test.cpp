#include "UiTestSupport.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

// The Help menu's manual entry with the real document starter: the system's own Notepad opens the
// document. What Notepad shows is read back from its windows, which every process of the desktop
// can see: the caption names the file and the edit control holds the text it read.

namespace {

struct TNotepadWindow {
    DWORD ProcessId = 0;
    QString Caption;
    // The text of its edit control: what Notepad read.
    QString EditText;
};

// WM_GETTEXT across processes, with a time limit so that a hung Notepad cannot hold the suite.
QString WindowText(HWND Window) {
    DWORD_PTR Length = 0;
    if (SendMessageTimeoutW(Window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &Length) == 0) {
        return {};
    }
    std::vector<wchar_t> Buffer(Length + 1, L'\0');
    DWORD_PTR Copied = 0;
    if (SendMessageTimeoutW(Window, WM_GETTEXT, Buffer.size(), reinterpret_cast<LPARAM>(Buffer.data()),
                            SMTO_ABORTIFHUNG, 2000, &Copied) == 0) {
        return {};
    }
    return QString::fromWCharArray(Buffer.data(), static_cast<qsizetype>(Copied));
}

QString ClassName(HWND Window) {
    wchar_t Name[64] = {};
    const int Length = GetClassNameW(Window, Name, 64);
    return QString::fromWCharArray(Name, Length);
}

bool IsNotepadProcess(DWORD ProcessId) {
    const HANDLE Process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ProcessId);
    if (Process == nullptr) {
        return false;
    }
    wchar_t Path[MAX_PATH] = {};
    DWORD Size = MAX_PATH;
    const bool Known = QueryFullProcessImageNameW(Process, 0, Path, &Size) != 0;
    CloseHandle(Process);
    return Known && QString::fromWCharArray(Path, static_cast<qsizetype>(Size))
                        .endsWith(QStringLiteral("\\notepad.exe"), Qt::CaseInsensitive);
}

BOOL CALLBACK AddChild(HWND Child, LPARAM Found) {
    auto& Window = *reinterpret_cast<TNotepadWindow*>(Found);
    if (ClassName(Child).compare(QStringLiteral("Edit"), Qt::CaseInsensitive) == 0) {
        Window.EditText = WindowText(Child);
    }
    return TRUE;
}

BOOL CALLBACK AddNotepadWindow(HWND Window, LPARAM Found) {
    DWORD ProcessId = 0;
    GetWindowThreadProcessId(Window, &ProcessId);
    if (IsWindowVisible(Window) && IsNotepadProcess(ProcessId)) {
        TNotepadWindow Seen;
        Seen.ProcessId = ProcessId;
        Seen.Caption = WindowText(Window);
        EnumChildWindows(Window, AddChild, reinterpret_cast<LPARAM>(&Seen));
        reinterpret_cast<std::vector<TNotepadWindow>*>(Found)->push_back(Seen);
    }
    return TRUE;
}

std::vector<TNotepadWindow> NotepadWindows() {
    std::vector<TNotepadWindow> Found;
    EnumWindows(AddNotepadWindow, reinterpret_cast<LPARAM>(&Found));
    return Found;
}

// Notepad starts as a process of its own: its windows appear some time after the start.
bool WaitForNotepad(const std::function<bool(const TNotepadWindow&)>& Wanted, TNotepadWindow& Match) {
    const QDeadlineTimer Deadline(60000);
    while (!Deadline.hasExpired()) {
        for (const TNotepadWindow& Window : NotepadWindows()) {
            if (Wanted(Window)) {
                Match = Window;
                return true;
            }
        }
        QTest::qWait(200);
    }
    return false;
}

void EndNotepads() {
    for (const TNotepadWindow& Window : NotepadWindows()) {
        if (const HANDLE Process = OpenProcess(PROCESS_TERMINATE, FALSE, Window.ProcessId)) {
            TerminateProcess(Process, 0);
            CloseHandle(Process);
        }
    }
}

bool UnderWineWithoutDisplay() {
    const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
    return Ntdll != nullptr && GetProcAddress(Ntdll, "wine_get_version") != nullptr &&
           qEnvironmentVariableIsEmpty("DISPLAY");
}

void OpenManual(const TProgramDir& Dir) {
    QAction* Manual = Dir.Window->findChild<QAction*>(QStringLiteral("ManualMenu"));
    QVERIFY(Manual != nullptr);
    Manual->trigger();
    // The entry opens the manual from the event loop.
    QCoreApplication::processEvents();
}

} // namespace

class TDocumentsWinTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (UnderWineWithoutDisplay()) {
            QSKIP("Notepad needs a display under Wine: set DISPLAY (scripts/test-windows.sh starts Xvfb)");
        }
    }

    void cleanup() { EndNotepads(); }

    // The shipped manual, with its byte order mark and CR LF line ends, shows in Notepad as written.
    void manualOpensInNotepad() {
        const TProgramDir Dir;
        const QString Readme = QString::fromStdString(Dir.AppDir()) + QStringLiteral("readme.txt");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/readme.txt"), Readme));
        QFile File(Readme);
        QVERIFY(File.open(QIODevice::ReadOnly));
        QByteArray Bytes = File.readAll();
        QVERIFY(Bytes.startsWith("\xEF\xBB\xBF"));
        const QString Expected = QString::fromUtf8(Bytes.mid(3));
        QVERIFY(Expected.contains(QStringLiteral("\r\n")));

        const TMessageRecorder Messages;
        OpenManual(Dir);
        QCOMPARE(Messages.ErrorReports, std::vector<std::string>());
        TNotepadWindow Notepad;
        QVERIFY2(
            WaitForNotepad(
                [](const TNotepadWindow& W) { return W.Caption.startsWith(QStringLiteral("readme.txt")); },
                Notepad),
            "no Notepad window titled with readme.txt appeared");
        QCOMPARE(Notepad.EditText, Expected);
    }
};

QF_UI_TEST_MAIN(TDocumentsWinTest)
#include "documents_win_test.moc"
