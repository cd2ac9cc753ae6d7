#pragma once

#include "ui/MainForm.h"
#include "ui/QFApplication.h"

#include <QComboBox>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

// Takes over the two message sinks for its lifetime, so no test ever waits on a modal box.
class TMessageRecorder final {
public:
    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<std::string> LoaderErrors;
    std::vector<std::string> ErrorReports;

private:
    TMessageSink FSavedLoader;
    TMessageSink FSavedReport;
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

// The worked example of the calculation: A (6 %, cost 30) and B (5 %, recipe cost 20).
extern const char* const WorkedExampleConfig;

#define QF_UI_TEST_MAIN(TestClass)                                                                           \
    int main(int Argc, char** Argv) {                                                                        \
        TQFApplication App(Argc, Argv);                                                                      \
        TestClass Test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&Test, Argc, Argv);                                                              \
    }
