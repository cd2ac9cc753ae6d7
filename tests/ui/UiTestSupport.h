#pragma once

#include "ui/LimitsEditor.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"

#include <QComboBox>
#include <QProgressDialog>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Takes over the message sinks for its lifetime, so no test ever waits on a modal box.
class TMessageRecorder final {
public:
    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<std::string> LoaderErrors;
    std::vector<std::string> ErrorReports;
    std::vector<std::string> ReloadProblems;

private:
    TMessageSink FSavedLoader;
    TMessageSink FSavedReport;
    TMessageSink FSavedReload;
};

// A main window over a configuration written into a temporary program directory, already shown.
class TWindowFixture final {
public:
    // ConfigText is the whole config.ini; an empty text leaves the "configs" directory out.
    explicit TWindowFixture(const std::string& ConfigText);
    ~TWindowFixture();
    TWindowFixture(const TWindowFixture&) = delete;
    TWindowFixture& operator=(const TWindowFixture&) = delete;

    TMessageRecorder Messages;
    QTemporaryDir Dir;
    std::unique_ptr<TMainF> Window;

    template <typename T> T& Child(const char* Name) const {
        T* Found = Window->findChild<T*>(QString::fromLatin1(Name));
        if (Found == nullptr) {
            qFatal("No child %s in the main window", Name);
        }
        return *Found;
    }

    QComboBox& ServerTypeCB() const { return Child<QComboBox>("ServerTypeCB"); }
    QComboBox& RecipeCB() const { return Child<QComboBox>("RecipeCB"); }
    QTableWidget& RegsVLEditor() const { return Child<QTableWidget>("RegsVLEditor"); }
    QTableView& ResultsGrid() const { return Child<QTableView>("ResultsGrid"); }

    // As if the user picked entry Index from the drop-down list.
    static void Choose(QComboBox& Box, int Index);
    void SetLimit(int Row, const QString& Text) const;
    void SetStock(int Row, const QString& Text) const;
    void SetPrice(int Row, const QString& Text) const;
    // Writes Text as the configuration, as a player editing the file would.
    void RewriteConfig(const std::string& Text) const;
    void SetAlreadyDone(const QString& Text) const;
    void PressCalc() const;
    void ClickShowBad() const;
    void ClickHeader(int Column) const;

    static QStringList Entries(const QComboBox& Box);
    QStringList EditorColumn(int Column) const;
    QStringList GridHeaders() const;
    // Every row of the grid as its cell texts joined by blanks.
    QStringList GridRows() const;
    // One letter per grid column: - plain, B bold, U underlined, X both.
    QString HeaderMarks() const;
};

// A main window over a program directory whose path has blanks and Cyrillic letters. It is never
// shown: the dialogs and the menu entries need no configuration.
// The answer on view in Window, read afresh at every use: every click that changes it makes another.
// Before any answer, an empty engine.
class TAnswerView final {
public:
    explicit TAnswerView(const TMainF& Window) : FWindow(Window) {}
    const TCraftCalcEngine& operator*() const;
    const TCraftCalcEngine* operator->() const { return &**this; }

private:
    const TMainF& FWindow;
};

class TProgramDir final {
public:
    TProgramDir();
    ~TProgramDir();
    TProgramDir(const TProgramDir&) = delete;
    TProgramDir& operator=(const TProgramDir&) = delete;

    const std::string& AppDir() const;

    QTemporaryDir Temp;
    std::unique_ptr<TMainF> Window;
};

// Makes every background work begun in its lifetime last as a long one does: until it is asked to stop
// or For has passed, and after a stop Linger more, as a calculation winds down. Counts what it saw.
class TLastingWork final {
public:
    explicit TLastingWork(std::chrono::milliseconds For,
                          std::chrono::milliseconds Linger = std::chrono::milliseconds(0));
    ~TLastingWork();
    TLastingWork(const TLastingWork&) = delete;
    TLastingWork& operator=(const TLastingWork&) = delete;

    // Works begun, and of them those that were asked to stop before they ended.
    int Started = 0;
    std::atomic<int> Stopped{0};
    // Changes the time the next works last.
    std::chrono::milliseconds For;
};

// What is wrong with Window's layout as drawn now: a label, button or check box narrower than its text
// needs, a control reaching out of its parent, or two controls of one parent overlapping. Empty when
// every control fits.
QStringList LayoutProblems(const QWidget& Window);

// The text a tooltip or a label shows for Text: rich text as it is drawn, without its markup.
QString ShownText(const QString& Text);
// The same with its lines joined by blanks: the words of a tooltip that wraps its lines.
QString ShownWords(const QString& Text);

// The progress dialog of the running work, when one is on screen.
QProgressDialog* ShownProgressDialog();

// Posts a key press and release to Receiver: it arrives when the event loop next runs, whichever loop
// that is, as input does that was typed while the window was busy.
void PostKey(QWidget& Receiver, Qt::Key Key);
// Posts a click of the left button at Pos of Receiver, the same way.
void PostClick(QWidget& Receiver, QPoint Pos);
// The middle of a header section, in the coordinates of the header's viewport.
QPoint HeaderSectionCentre(const QTableView& Grid, int Column);

// The worked example of the calculation: A (6 %, cost 30) and B (5 %, recipe cost 20).
extern const char* const WorkedExampleConfig;
// Six small reagents with falling prices: A 1 % at the default 100, B 0,7 % at 31, C 0,5 % at 26,
// D 0,3 % at 11, E 0,2 % at 9, G 0,1 % at 4 (the recipe's own 50 prices none of them). 468,044
// variants from 85 %, 1,774,932 from 80 %, some 4.3 billion from 0 %.
extern const char* const SixSmallReagentsConfig;

// Twelve reagents with long names, each 10 % and each a unit cheaper than the one before: from 90 %
// one unit of any finishes the craft, and every variant but the last reagent's is non-optimal; from
// 80 % two units, 78 variants (one of them optimal).
std::string TwelveReagentsConfig();

#define QF_UI_TEST_MAIN(TestClass)                                                                           \
    int main(int Argc, char** Argv) {                                                                        \
        TQFApplication App(Argc, Argv);                                                                      \
        TestClass Test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&Test, Argc, Argv);                                                              \
    }
