#include "UiTestSupport.h"
#include "platform/NumberFormat.h"
#include "ui/BackgroundWork.h"

#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;

xcb_atom_t AtomNamed(xcb_connection_t* Connection, const char* Name) {
    const xcb_intern_atom_cookie_t Cookie =
        xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name);
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(Connection, Cookie, nullptr);
    const xcb_atom_t Atom = Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Atom;
}

// What the title bar's close button makes a window manager send, and what a desktop sends to close a
// window: WM_DELETE_WINDOW, from a connection of its own, as from another program.
void AskToCloseAsTheWindowSystem(xcb_window_t Window) {
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    xcb_client_message_event_t Event{};
    Event.response_type = XCB_CLIENT_MESSAGE;
    Event.format = 32;
    Event.window = Window;
    Event.type = AtomNamed(Connection, "WM_PROTOCOLS");
    Event.data.data32[0] = AtomNamed(Connection, "WM_DELETE_WINDOW");
    Event.data.data32[1] = XCB_CURRENT_TIME;
    char Bytes[sizeof Event];
    std::memcpy(Bytes, &Event, sizeof Event);
    xcb_send_event(Connection, 0, Window, XCB_EVENT_MASK_NO_EVENT, Bytes);
    // A round trip: the server has handled the request once it answers. A connection closed with the
    // request merely written may lose it.
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    xcb_disconnect(Connection);
}

} // namespace

// The window on a real X display (the test command runs this suite on Xvfb): requests that come from
// the window system, not from the program's own calls.
class TWindowSystemTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X display (QT_QPA_PLATFORM=xcb)");
        }
    }

    void init() { ProcessNumberFormat() = TNumberFormat{',', " "}; }

    // A close from the title bar while a calculation runs, sent before its progress dialog shows or
    // while it shows: the work is asked to stop and the window closes once the work has returned.
    void closeFromTheWindowSystemDuringWork_data() {
        QTest::addColumn<bool>("BeforeTheDialog");
        QTest::newRow("0.1 s after the press, before the dialog") << true;
        QTest::newRow("while the dialog shows") << false;
    }

    void closeFromTheWindowSystemDuringWork() {
        QFETCH(bool, BeforeTheDialog);
        TWindowFixture F(WorkedExampleConfig);
        QVERIFY(QTest::qWaitForWindowExposed(F.Window.get()));
        F.SetAlreadyDone(QStringLiteral("90"));
        const auto Window = static_cast<xcb_window_t>(F.Window->winId());
        TLastingWork Lasting(std::chrono::seconds(30), 200ms);
        bool Sent = false;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            if (!Sent && ShownProgressDialog() != nullptr) {
                Sent = true;
                AskToCloseAsTheWindowSystem(Window);
            }
        });
        std::thread Early;
        if (BeforeTheDialog) {
            Sent = true;
            // The window's thread waits out the first moment of the work without an event loop.
            Early = std::thread([Window] {
                std::this_thread::sleep_for(100ms);
                AskToCloseAsTheWindowSystem(Window);
            });
        }
        Watch.start(10);
        F.PressCalc();
        if (Early.joinable()) {
            Early.join();
        }
        QVERIFY(Sent);
        QCOMPARE(Lasting.Started, 1);
        QCOMPARE(Lasting.Stopped.load(), 1);
        QTRY_VERIFY(!F.Window->isVisible());
        QVERIFY(!BackgroundWorkRunning());
        QVERIFY(F.Messages.ErrorReports.empty());
    }
};

QF_UI_TEST_MAIN(TWindowSystemTest)
#include "WindowSystem_test.moc"
