#include "ui/MainForm.h"
#include "ui/QFApplication.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

// The window on the largest answer of the default limits, six reagents from 85 percent (744,972
// variants, 434,407 of them shown), and on one too large to keep, from 0 percent (about 4.3 billion,
// of which the window shows the best 200,000): the time from a press of "Считать!" to the rows on the
// screen, and per click on a column header, each with the repaint that follows. Offscreen, optimised
// build.

namespace {

using TClock = std::chrono::steady_clock;

const char* const Config =
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Recipes]\r\nName: Шесть; ServerType: S; UpgradeCost: 10\r\n[RecipesRegs]\r\n"
    "RecipeName: Шесть; RegName: A; CraftPrcnt: 1; UpgradeCost: -1\r\n"
    "RegName: B; CraftPrcnt: 0,7; UpgradeCost: -1\r\nRegName: C; CraftPrcnt: 0,5; UpgradeCost: -1\r\n"
    "RegName: D; CraftPrcnt: 0,3; UpgradeCost: -1\r\nRegName: E; CraftPrcnt: 0,2; UpgradeCost: -1\r\n"
    "RegName: F; CraftPrcnt: 0,1; UpgradeCost: -1\r\n";

class TWindow final {
public:
    explicit TWindow(const char* Done) {
        QDir(FDir.path()).mkdir(QStringLiteral("configs"));
        QFile File(FDir.filePath(QStringLiteral("configs/config.ini")));
        if (!File.open(QIODevice::WriteOnly))
            qFatal("Cannot write the configuration");
        File.write(Config);
        File.close();
        Window = std::make_unique<TMainF>(QDir::toNativeSeparators(FDir.path()).toStdString());
        Window->show();
        QApplication::processEvents();
        Window->findChild<QLineEdit*>(QStringLiteral("AlreadyDoneEd"))->setText(QString::fromLatin1(Done));
    }

    // Runs Action and waits until the window has painted what it changed.
    template <class TAction> double Time(const TAction& Action) {
        const auto Start = TClock::now();
        Action();
        QApplication::processEvents();
        Window->repaint();
        return std::chrono::duration<double>(TClock::now() - Start).count();
    }

    QPushButton& CalcBut() const { return *Window->findChild<QPushButton*>(QStringLiteral("CalcBut")); }
    QTableView& Grid() const { return *Window->findChild<QTableView*>(QStringLiteral("ResultsGrid")); }

    std::unique_ptr<TMainF> Window;

private:
    QTemporaryDir FDir;
};

void ButtonToRows(benchmark::State& State, const char* Done) {
    TWindow W(Done);
    for (auto _ : State)
        State.SetIterationTime(W.Time([&] { W.CalcBut().click(); }));
    State.counters["rows"] = W.Grid().model()->rowCount();
}

// Cost up, cost down, one reagent's column, losses, back to totals; with every variant shown. Of the
// best rows only: cost up, cost down, units up.
void HeaderClick(benchmark::State& State, const char* Done) {
    TWindow W(Done);
    const bool Best = std::string_view(Done) == "0";
    if (!Best)
        W.Window->findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"))->click();
    W.CalcBut().click();
    const std::vector<int> Columns = Best ? std::vector<int>{1, 1, 0} : std::vector<int>{1, 1, 5, 2, 0};
    std::size_t Next = 0;
    for (auto _ : State) {
        const int Column = Columns[Next++ % Columns.size()];
        State.SetIterationTime(W.Time([&] { emit W.Grid().horizontalHeader()->sectionClicked(Column); }));
    }
    State.counters["rows"] = W.Grid().model()->rowCount();
}

} // namespace

BENCHMARK_CAPTURE(ButtonToRows, done : 85, "85")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeaderClick, done : 85, "85")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ButtonToRows, done : 0, "0")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeaderClick, done : 0, "0")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TQFApplication App(Argc, Argv);
    benchmark::Initialize(&Argc, Argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
