#include "UiTestSupport.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <windows.h>

// Context menus opened with Shift+F10 typed on the X server's keyboard (xdotool) into the window
// under Wine, with the windows platform on a display of its own. Offscreen, as the other suites run,
// keys never pass through the system's default handling of a window's messages, and that is where
// Wine turned the release of Shift+F10 into the menu mode of a window it draws the frame of itself,
// as in a Wine desktop: the menu just opened then took no key at all. wine_keyboard_test.sh runs the
// suite so, with a Russian keyboard on the display, and says where its key typer is (QF_XKEYS).
// The window's font is checked there too: offscreen, the suites draw with a folder of fonts of their
// own.

namespace {

// Runs xdotool with Arguments and waits until it has done all. Wine does not wait for a program of
// the build machine it starts, so the typer leaves a file behind with xdotool's status when it is
// done: the next keys then never overtake these. The window takes the keys from its event loop,
// which runs meanwhile.
void Xdotool(const QString& Arguments) {
    static int Runs = 0;
    const QString Typer = qEnvironmentVariable("QF_XKEYS");
    const QString Done = Typer + QStringLiteral(".done") + QString::number(++Runs);
    const QString Line =
        QStringLiteral("sh ") + Typer + QLatin1Char(' ') + Done + QLatin1Char(' ') + Arguments;
    std::wstring CommandLine = Line.toStdWString();
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    PROCESS_INFORMATION Process{};
    QVERIFY2(CreateProcessW(L"Z:\\bin\\sh", CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &Startup, &Process),
             "cannot start /bin/sh");
    // What Wine gives back for a program of the build machine is no process to wait on.
    for (const HANDLE Handle : {Process.hProcess, Process.hThread}) {
        if (Handle != nullptr && Handle != INVALID_HANDLE_VALUE) {
            CloseHandle(Handle);
        }
    }
    QFile Status(QStringLiteral("Z:") + Done);
    QTRY_VERIFY2_WITH_TIMEOUT(Status.exists(), qPrintable("xdotool did not end: " + Arguments), 20000);
    QVERIFY(Status.open(QIODevice::ReadOnly));
    QCOMPARE(Status.readAll().trimmed(), QByteArray("0"));
}

// Keys (xdotool's names: "shift+F10") typed on the X server's keyboard.
void Type(const QString& Keys) {
    Xdotool(QStringLiteral("key ") + Keys);
}

// Makes Window the active one with the keyboard in Target, the X server's pointer on Window near
// its lower right corner: with no window manager on the display, the keyboard goes to the window
// under the pointer. Away from the menus, which open at the keyboard's place, above and left of there.
void TypeInto(QWidget& Window, QWidget& Target) {
    Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    RECT Frame{};
    QVERIFY(GetWindowRect(reinterpret_cast<HWND>(Window.winId()), &Frame));
    Xdotool(QStringLiteral("mousemove %1 %2").arg(Frame.right - 20).arg(Frame.bottom - 20));
    Target.setFocus();
}

// Watches the window's thread, from a thread of its own, for the system's own menu mode, as Wine put
// the window in when Shift+F10 came up: that loop takes every key, and neither Qt's timers nor the
// suite's checks run beneath it. The watch ends the mode, and the suite goes on to say what happened.
class TMenuModeWatch final {
public:
    TMenuModeWatch() : FWatched(GetCurrentThreadId()), FWatch([this] { Watch(); }) {}
    ~TMenuModeWatch() {
        FStop = true;
        FWatch.join();
    }
    Q_DISABLE_COPY_MOVE(TMenuModeWatch)

    bool Seen() const { return FSeen; }

private:
    void Watch() {
        while (!FStop) {
            GUITHREADINFO Info{};
            Info.cbSize = sizeof(Info);
            if (GetGUIThreadInfo(FWatched, &Info) && (Info.flags & GUI_INMENUMODE) != 0) {
                FSeen = true;
                // The loop ends at the first WM_CANCELMODE it meets among the thread's messages.
                PostMessageW(Info.hwndMenuOwner, WM_CANCELMODE, 0, 0);
            }
            Sleep(20);
        }
    }

    const DWORD FWatched;
    std::atomic<bool> FStop = false;
    std::atomic<bool> FSeen = false;
    std::thread FWatch;
};

// Shift+F10 on the X server; While runs once the context menu shows (in the menu's own loop, or for
// a line edit's, which has none, in the wait for it), with the menu, and must close it with keys. A
// menu left open is closed here, so that the suite goes on to say what failed.
void ShiftF10(const QString& Where, const std::function<void(QMenu&)>& While) {
    bool Seen = false;
    bool LeftOpen = false;
    const TMenuModeWatch MenuMode;
    QTimer Look;
    QObject::connect(&Look, &QTimer::timeout, [&] {
        auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (Menu == nullptr || !Menu->isVisible() || Seen) {
            return;
        }
        Seen = true;
        While(*Menu);
        if (Menu->isVisible()) {
            LeftOpen = true;
            Menu->close();
        }
    });
    Look.start(20);
    Type(QStringLiteral("shift+F10"));
    QTRY_VERIFY2(Seen, qPrintable("Shift+F10 opened no menu in " + Where));
    QVERIFY2(!MenuMode.Seen(),
             qPrintable("Shift+F10 in " + Where + " put the window in the menu mode of its system menu"));
    QVERIFY2(!LeftOpen, qPrintable("the menu of " + Where + " did not close with its keys"));
}

// An open menu takes the arrows: Down makes an entry the current one.
void DownMakesAnEntryCurrent(QMenu& Menu) {
    Type(QStringLiteral("Down"));
    QTRY_VERIFY(Menu.activeAction() != nullptr);
}

void EscapeCloses(QMenu& Menu) {
    Type(QStringLiteral("Escape"));
    QTRY_VERIFY(!Menu.isVisible());
}

} // namespace

class TWineKeyboardTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QStringLiteral("windows") ||
            qEnvironmentVariableIsEmpty("QF_XKEYS")) {
            QSKIP("needs the windows platform on an X display and xdotool: run by wine_keyboard_test.sh");
        }
        ProcessNumberFormat() = TNumberFormat{',', " "};
    }

    // The window draws with the dialogs' font of Windows, as on a player's machine: Wine's Tahoma
    // (Debian's fonts-wine, in the prefix's C:\windows\Fonts as scripts/test-windows.sh puts it),
    // not a font of the build machine standing in for it.
    void theWindowDrawsWithTheSystemsFont() {
        TWindowFixture F(WorkedExampleConfig);
        const QFontInfo Used(F.Child<QLineEdit>("AlreadyDoneEd").font());
        QCOMPARE(Used.family(), QStringLiteral("Tahoma"));
        QVERIFY(Used.exactMatch());
    }

    // The grid's menu takes Down and Escape, and its letter У sorts by the current cell's column.
    void theGridsMenuTakesTheKeys() {
        TWindowFixture F(WorkedExampleConfig);
        F.SetAlreadyDone(QStringLiteral("90"));
        F.ClickShowBad();
        F.PressCalc();
        QCOMPARE(F.GridRows(), QStringList({"2 40 0 0 2", "2 50 1 1 1", "2 60 2 2 0"}));
        QTableView& Grid = F.ResultsGrid();
        TypeInto(*F.Window, Grid);
        Grid.setCurrentIndex(Grid.model()->index(0, 1));
        // The keys of the X server reach the window at all.
        Type(QStringLiteral("Down"));
        QTRY_COMPARE(Grid.currentIndex(), Grid.model()->index(1, 1));

        ShiftF10(QStringLiteral("the grid"), [](QMenu& Menu) {
            DownMakesAnEntryCurrent(Menu);
            EscapeCloses(Menu);
        });
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_COMPARE(QApplication::focusWidget(), &Grid);
        QCOMPARE(F.HeaderMarks(), QStringLiteral("B----"));
        ShiftF10(QStringLiteral("the grid"), [](QMenu& Menu) {
            Type(QStringLiteral("Cyrillic_u"));
            QTRY_VERIFY(!Menu.isVisible());
        });
        QTRY_COMPARE(F.HeaderMarks(), QStringLiteral("-B---"));
        QVERIFY(F.Messages.ErrorReports.empty());
    }

    // The "%" field's menu, Qt's own in Russian, takes Down, closes with Escape and gives the keys
    // back to the field.
    void theNumberFieldsMenuClosesWithEscape() {
        TWindowFixture F(WorkedExampleConfig);
        QLineEdit& Done = F.Child<QLineEdit>("AlreadyDoneEd");
        TypeInto(*F.Window, Done);
        Done.selectAll();
        ShiftF10(QStringLiteral("the % field"), [](QMenu& Menu) {
            QCOMPARE(Menu.actions().value(0) != nullptr ? Menu.actions().value(0)->text().section('\t', 0, 0)
                                                        : QString(),
                     QStringLiteral("&Отменить действие"));
            DownMakesAnEntryCurrent(Menu);
            EscapeCloses(Menu);
        });
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        Type(QStringLiteral("7"));
        QTRY_COMPARE(Done.text(), QStringLiteral("7"));
        QVERIFY(F.Messages.ErrorReports.empty());
    }
};

QF_UI_TEST_MAIN(TWineKeyboardTest)
#include "WineKeyboard_win_test.moc"
