#include "ui/BackgroundWork.h"
#include "ui/LimitsEditor.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

// The window on the largest answer of the default limits, six reagents from 85 percent (468,044
// variants, every one of them optimal, so all shown), and on one too large to keep, from 0 percent (about 4.3
// billion, of which the window shows the best a page of 1,000 at a time): the time from a press of "Считать!"
// to the rows on the screen, and per click on a column header, each with the repaint that follows. Offscreen,
// optimised build.

namespace {

using TClock = std::chrono::steady_clock;

const char* const Config =
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Recipes]\r\nName: Шесть; ServerType: S; UpgradeCost: 10\r\n[RecipesRegs]\r\n"
    "RecipeName: Шесть; RegName: A; CraftPrcnt: 1; UpgradeCost: 50\r\n"
    "RegName: B; CraftPrcnt: 0,7; UpgradeCost: 31\r\nRegName: C; CraftPrcnt: 0,5; UpgradeCost: 26\r\n"
    "RegName: D; CraftPrcnt: 0,3; UpgradeCost: 11\r\nRegName: E; CraftPrcnt: 0,2; UpgradeCost: 9\r\n"
    "RegName: F; CraftPrcnt: 0,1; UpgradeCost: 4\r\n";

// Eight reagents of 5 down to 0,5 % with the recipe's price: some 84 million variants from 0 %.
const char* const EightConfig =
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Recipes]\r\nName: Восемь; ServerType: S; UpgradeCost: 10\r\n[RecipesRegs]\r\n"
    "RecipeName: Восемь; RegName: A; CraftPrcnt: 5\r\nRegName: B; CraftPrcnt: 4\r\n"
    "RegName: C; CraftPrcnt: 3\r\nRegName: D; CraftPrcnt: 2,5\r\nRegName: E; CraftPrcnt: 2\r\n"
    "RegName: F; CraftPrcnt: 1,5\r\nRegName: G; CraftPrcnt: 1\r\nRegName: H; CraftPrcnt: 0,5\r\n";

class TWindow final {
public:
    explicit TWindow(const char* Done, const char* ConfigText = Config) {
        QDir(FDir.path()).mkdir(QStringLiteral("configs"));
        QFile File(FDir.filePath(QStringLiteral("configs/config.ini")));
        if (!File.open(QIODevice::WriteOnly))
            qFatal("Cannot write the configuration");
        File.write(ConfigText);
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

    // 40 units of the strongest of the six reagents and 100 of the weakest in stock.
    void PutSixStock() const {
        auto& Editor = *Window->findChild<QTableWidget*>(QStringLiteral("RegsVLEditor"));
        Editor.item(0, TLimitsEditor::StockColumn)->setText(QStringLiteral("40"));
        Editor.item(5, TLimitsEditor::StockColumn)->setText(QStringLiteral("100"));
    }

    QPushButton& CalcBut() const { return *Window->findChild<QPushButton*>(QStringLiteral("CalcBut")); }
    QTableView& Grid() const { return *Window->findChild<QTableView*>(QStringLiteral("ResultsGrid")); }

    std::unique_ptr<TMainF> Window;

private:
    QTemporaryDir FDir;
};

void ButtonToRows(benchmark::State& State, const char* Done, bool WithStock = false) {
    TWindow W(Done);
    if (WithStock)
        W.PutSixStock();
    for (auto _ : State)
        State.SetIterationTime(W.Time([&] { W.CalcBut().click(); }));
    State.counters["rows"] = W.Grid().model()->rowCount();
}

// The process's resident memory, in bytes (Linux).
double ResidentBytes() {
    std::ifstream Statm("/proc/self/statm");
    double Pages = 0;
    double Resident = 0;
    Statm >> Pages >> Resident;
    return Resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The process's peak resident memory since the last reset, in bytes (Linux), and the reset.
double PeakResidentBytes() {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::stod(Line.substr(6)) * 1024;
    return 0;
}

void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The answers asked of EveryAnswer: of the six reagents, of the eight, of the six with 40 units of the
// strongest and 100 of the weakest in stock.
enum class TAnswers { Six, Eight, SixWithStock };

// Every answer a player may ask of the reagents of Answers, from the "%" given: "Считать!" to the rows
// painted, then every column's header clicked twice (both directions), then the check box twice; the
// worst time of each, and the peak memory of the window above its rest meanwhile.
void EveryAnswer(benchmark::State& State, TAnswers Answers) {
    const std::string Done = std::to_string(State.range(0));
    TWindow W(Done.c_str(), Answers == TAnswers::Eight ? EightConfig : Config);
    if (Answers == TAnswers::SixWithStock)
        W.PutSixStock();
    QCheckBox& Box = *W.Window->findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"));
    double Press = 0;
    double Click = 0;
    double Toggle = 0;
    double Peak = 0;
    for (auto _ : State) {
        const double Rest = ResidentBytes();
        ResetPeakResident();
        Press = W.Time([&] { W.CalcBut().click(); });
        const int Columns = W.Grid().model()->columnCount();
        for (int Column = 0; Column < Columns; ++Column)
            for (int Twice = 0; Twice < 2; ++Twice)
                Click = std::max(Click,
                                 W.Time([&] { emit W.Grid().horizontalHeader()->sectionClicked(Column); }));
        for (int Twice = 0; Twice < 2; ++Twice)
            Toggle = std::max(Toggle, W.Time([&] { Box.click(); }));
        Peak = PeakResidentBytes() - Rest;
        State.SetIterationTime(Press);
    }
    State.counters["rows"] = W.Grid().model()->rowCount();
    State.counters["paged"] = W.Window->Logic->Calculator->Answer()->Engine().BestOf ? 1 : 0;
    State.counters["press_ms"] = Press * 1000;
    State.counters["worst_click_ms"] = Click * 1000;
    State.counters["worst_box_ms"] = Toggle * 1000;
    State.counters["peak_MB_above_rest"] = Peak / 1e6;
}

// Cost up, cost down, one reagent's column, losses, back to totals; with every variant shown. Of the
// best rows: every column both ways (units down and up, cost, loss, the weakest reagent's units).
void HeaderClick(benchmark::State& State, const char* Done) {
    TWindow W(Done);
    const bool Best = std::string_view(Done) == "0";
    if (!Best)
        W.Window->findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"))->click();
    W.CalcBut().click();
    const std::vector<int> Columns =
        Best ? std::vector<int>{0, 0, 1, 1, 2, 2, 8, 8} : std::vector<int>{1, 1, 5, 2, 0};
    std::size_t Next = 0;
    for (auto _ : State) {
        const int Column = Columns[Next++ % Columns.size()];
        State.SetIterationTime(W.Time([&] { emit W.Grid().horizontalHeader()->sectionClicked(Column); }));
    }
    State.counters["rows"] = W.Grid().model()->rowCount();
}

// The best rows from 0 percent: clicks on one column, which alternate its two directions.
void BestColumnClick(benchmark::State& State, int Column, bool WithStock = false) {
    TWindow W("0");
    if (WithStock)
        W.PutSixStock();
    W.CalcBut().click();
    for (auto _ : State)
        State.SetIterationTime(W.Time([&] { emit W.Grid().horizontalHeader()->sectionClicked(Column); }));
    State.counters["rows"] = W.Grid().model()->rowCount();
}

// The best rows from 0 percent: the next page, from the grid scrolled to its end to the rows painted,
// in the order of Column clicked Clicks times; and the memory the window holds above its rest.
void NextPage(benchmark::State& State, int Column, int Clicks) {
    TWindow W("0");
    const double Rest = ResidentBytes();
    W.CalcBut().click();
    QApplication::processEvents();
    State.counters["first_page_MB_above_rest"] = (ResidentBytes() - Rest) / 1e6;
    for (int i = 0; i < Clicks; ++i)
        emit W.Grid().horizontalHeader()->sectionClicked(Column);
    QAbstractItemModel& Model = *W.Grid().model();
    for (auto _ : State) {
        const int Before = Model.rowCount();
        State.SetIterationTime(W.Time([&] {
            W.Grid().scrollToBottom();
            while (Model.rowCount() == Before)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }));
    }
    State.counters["rows"] = Model.rowCount();
    State.counters["MB_above_rest"] = (ResidentBytes() - Rest) / 1e6;
}

// A stop asked Delay into a piece of work, from another thread as the dialog's "Отмена", Escape or a
// close do through the progress: the time from the request until the window's thread has the work
// back, the moment its dialog goes. Work that ends before the request is counted apart.
class TStopTimer final {
public:
    explicit TStopTimer(std::chrono::milliseconds Delay) : FDelay(Delay) {
        BackgroundWorkStartHook() = [this](TCalcProgress& Progress) {
            FReturned = false;
            FStopAt.reset();
            FStopper = std::thread([this, &Progress] {
                std::unique_lock Lock(FMutex);
                if (FWake.wait_for(Lock, FDelay, [this] { return FReturned; }))
                    return;
                FStopAt = TClock::now();
                Progress.RequestStop();
            });
        };
        BackgroundWorkEndHook() = [this](TCalcProgress&) {
            FEnd = TClock::now();
            {
                const std::lock_guard Lock(FMutex);
                FReturned = true;
            }
            FWake.notify_one();
            FStopper.join();
        };
    }
    ~TStopTimer() {
        BackgroundWorkStartHook() = nullptr;
        BackgroundWorkEndHook() = nullptr;
    }
    TStopTimer(const TStopTimer&) = delete;
    TStopTimer& operator=(const TStopTimer&) = delete;

    // Seconds from the request to the work's return; none when the work ended first.
    std::optional<double> Latency() const {
        if (!FStopAt)
            return std::nullopt;
        return std::chrono::duration<double>(FEnd - *FStopAt).count();
    }

private:
    const std::chrono::milliseconds FDelay;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FReturned = false;
    std::optional<TClock::time_point> FStopAt;
    TClock::time_point FEnd;
    std::thread FStopper;
};

// The stop of: a calculation from 85 (Case 0), a sort of its 468,044 rows by cost (1), the best rows'
// search of a calculation from 0 (2), of a header click on those best rows (3), and of clicks on their
// loss column (4), whose descending order once met every variant and now ends in a blink.
void StopLatency(benchmark::State& State, int Case, int DelayMs) {
    TWindow W(Case < 2 ? "85" : "0");
    if (Case == 1) {
        W.Window->findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"))->click();
        W.CalcBut().click();
    }
    if (Case >= 3)
        W.CalcBut().click();
    TStopTimer Timer{std::chrono::milliseconds(DelayMs)};
    int EndedFirst = 0;
    double Worst = 0;
    for (auto _ : State) {
        if (Case == 1 || Case == 3)
            emit W.Grid().horizontalHeader()->sectionClicked(1);
        else if (Case == 4)
            emit W.Grid().horizontalHeader()->sectionClicked(2);
        else
            W.CalcBut().click();
        QApplication::processEvents();
        if (const auto Latency = Timer.Latency()) {
            State.SetIterationTime(*Latency);
            Worst = std::max(Worst, *Latency);
        } else {
            ++EndedFirst;
            State.SetIterationTime(0);
        }
    }
    State.counters["worst_ms"] = Worst * 1000;
    State.counters["ended_before_stop"] = EndedFirst;
}

// The window's own thread after a large answer, every variant shown: from the work's return (its end
// hook) to the rows painted, the time the window takes no input. Case 0: "Считать!" from 85; 1: a
// header click on those rows (cost, the two directions in turn).
void WindowThreadAfterWork(benchmark::State& State, int Case) {
    TWindow W("85");
    W.Window->findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"))->click();
    W.CalcBut().click();
    TClock::time_point Back;
    BackgroundWorkEndHook() = [&Back](TCalcProgress&) { Back = TClock::now(); };
    double Worst = 0;
    for (auto _ : State) {
        if (Case == 0)
            W.CalcBut().click();
        else
            emit W.Grid().horizontalHeader()->sectionClicked(1);
        QApplication::processEvents();
        W.Window->repaint();
        const double Seconds = std::chrono::duration<double>(TClock::now() - Back).count();
        Worst = std::max(Worst, Seconds);
        State.SetIterationTime(Seconds);
    }
    BackgroundWorkEndHook() = nullptr;
    State.counters["worst_ms"] = Worst * 1000;
    State.counters["rows"] = W.Grid().model()->rowCount();
}

} // namespace

BENCHMARK_CAPTURE(WindowThreadAfterWork, calculation_from_85, 0)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowThreadAfterWork, sort_by_cost, 1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAnswer, six, TAnswers::Six)
    ->DenseRange(0, 99, 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAnswer, six_with_stock, TAnswers::SixWithStock)
    ->DenseRange(0, 99, 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAnswer, eight, TAnswers::Eight)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ButtonToRows, done : 85, "85")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeaderClick, done : 85, "85")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ButtonToRows, done : 0, "0")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeaderClick, done : 0, "0")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BestColumnClick, units, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BestColumnClick, cost, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(ButtonToRows, done : 0 with stock, "0", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BestColumnClick, cost with stock, 1, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BestColumnClick, loss, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BestColumnClick, weakest, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(NextPage, units, 0, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(NextPage, cost_desc, 1, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(NextPage, loss_desc, 2, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(NextPage, weakest_asc, 8, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// A fixed number of stops each: the times are short, and Google Benchmark would otherwise repeat the
// work until they added up.
BENCHMARK_CAPTURE(StopLatency, calculation_from_85, 0, 30)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StopLatency, sort_468044_by_cost, 1, 2)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StopLatency, best_rows_from_0, 2, 450)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StopLatency, best_rows_header_click, 3, 450)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(StopLatency, best_rows_by_loss, 4, 450)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TQFApplication App(Argc, Argv);
    benchmark::Initialize(&Argc, Argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
