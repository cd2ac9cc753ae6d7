#include "calc/QFR_CraftCalcEngine.h"
#include "cli/Commands.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "platform/Terminal.h"
#include "recipes/QFR_Settings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace {

struct TSortKey {
    TCalcSortField Field = TCalcSortField::sfTotalCount;
    std::int32_t RegNum = 0;
    bool Descending = false;
};

// total, cost, loss or reg:I, each optionally followed by ":desc".
std::optional<TSortKey> ParseSortKey(std::string Text) {
    TSortKey Key;
    const std::string Desc = ":desc";
    if (Text.size() > Desc.size() && Text.compare(Text.size() - Desc.size(), Desc.size(), Desc) == 0) {
        Key.Descending = true;
        Text.resize(Text.size() - Desc.size());
    }
    if (Text == "total")
        Key.Field = TCalcSortField::sfTotalCount;
    else if (Text == "cost")
        Key.Field = TCalcSortField::sfCost;
    else if (Text == "loss")
        Key.Field = TCalcSortField::sfLossPrcnt;
    else if (Text.starts_with("reg:") && Text.size() > 4) {
        Key.Field = TCalcSortField::sfRegCount;
        const char* const First = Text.data() + 4;
        const char* const Last = Text.data() + Text.size();
        if (*First < '0' || *First > '9')
            return std::nullopt;
        const auto [End, Error] = std::from_chars(First, Last, Key.RegNum);
        if (Error != std::errc{} || End != Last)
            return std::nullopt;
    } else
        return std::nullopt;
    return Key;
}

// Columns line up on a terminal only when counted in characters, not in UTF-8 bytes.
std::size_t DisplayWidth(const std::string& Text) {
    std::size_t Width = 0;
    for (const char C : Text)
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80)
            ++Width;
    return Width;
}

struct TCalcOptions {
    std::string Server;
    std::string Recipe;
    std::vector<std::string> Limits;
    std::string Done = "0";
    bool All = false;
    std::vector<std::string> Sorts;
    std::string Format = "text";
};

// Goes through the results to print, in list order: all of them, or only the optimal ones. Visit is
// given each one's position and the printed row (from 1) of the variant that makes it non-optimal,
// or 0 when it is optimal; only with all of them printed is that variant always printed too.
template <class TVisit> void ForEachPrinted(const ACraftCalcResults& Results, bool All, const TVisit& Visit) {
    if (!All) {
        for (std::size_t Position = 0; Position < Results.size(); ++Position)
            if (!Results.IsBadOf(Results.IdAt(Position)))
                Visit(Position, std::uint32_t{0});
        return;
    }
    const std::vector<std::uint32_t> Positions = Results.PositionsById();
    for (std::size_t Position = 0; Position < Results.size(); ++Position) {
        const auto Better = Results.BetterOf(Results.IdAt(Position));
        Visit(Position, Better ? Positions[*Better] + 1 : std::uint32_t{0});
    }
}

// Text gathered in large pieces before it goes out: a list of a million lines written field by
// field through the stream would take longer than its calculation.
class TBufferedOutput final {
public:
    explicit TBufferedOutput(std::ostream& Out) : FOut(Out), FBuffer(Capacity) {}
    ~TBufferedOutput() { Flush(); }
    TBufferedOutput(const TBufferedOutput&) = delete;
    TBufferedOutput& operator=(const TBufferedOutput&) = delete;

    TBufferedOutput& operator<<(std::string_view Text) {
        if (!MakeRoom(Text.size()))
            FOut.write(Text.data(), static_cast<std::streamsize>(Text.size()));
        else
            FEnd = std::copy(Text.begin(), Text.end(), FEnd);
        return *this;
    }
    TBufferedOutput& operator<<(char C) {
        MakeRoom(1);
        *FEnd++ = C;
        return *this;
    }
    template <class TInteger>
    requires std::is_integral_v<TInteger> TBufferedOutput& operator<<(TInteger Value) {
        MakeRoom(NumberLength);
        FEnd = std::to_chars(FEnd, FEnd + NumberLength, Value).ptr;
        return *this;
    }
    TBufferedOutput& operator<<(double Value) {
        MakeRoom(FloatRoundTripMaxLength);
        FEnd = FloatToCharsRoundTrip(FEnd, Value);
        return *this;
    }
    void Flush() {
        FOut.write(FBuffer.data(), FEnd - FBuffer.data());
        FEnd = FBuffer.data();
    }

private:
    static constexpr std::size_t Capacity = 1 << 16;
    static constexpr std::size_t NumberLength = 24;
    std::ostream& FOut;
    std::vector<char> FBuffer;
    char* FEnd = FBuffer.data();

    // Whether Size more bytes fit, after writing out what is gathered if need be.
    bool MakeRoom(std::size_t Size) {
        if (static_cast<std::size_t>(FBuffer.data() + Capacity - FEnd) < Size)
            Flush();
        return Size <= Capacity;
    }
};

void PrintTsv(const TCraftCalcEngine& Engine, bool All, std::ostream& Stream) {
    TBufferedOutput Out(Stream);
    Out << "total\tcost\tloss";
    for (const RRecipeRegInfo& Reg : Engine.Recipe->Regs)
        Out << '\t' << Reg.RegName;
    Out << "\tbad\tbetter\n";
    ForEachPrinted(Engine.Results, All, [&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        Out << Result.TotalCount << '\t' << Result.Cost << '\t' << Result.LossPrcnt;
        for (const std::int32_t Count : Result.RegCounts)
            Out << '\t' << Count;
        Out << '\t' << (Result.IsBad ? '1' : '0') << '\t';
        if (BetterRow != 0)
            Out << BetterRow;
        Out << '\n';
    });
}

// The table the desktop program's results grid shows, with its titles and number formats; with the
// non-optimal variants, a last column names the row of the variant that beats each of them.
void PrintText(const TCraftCalcEngine& Engine, bool All, std::ostream& Out) {
    std::vector<std::vector<std::string>> Rows;
    ForEachPrinted(Engine.Results, All, [&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        std::vector<std::string> Cells{std::to_string(Result.TotalCount), std::to_string(Result.Cost),
                                       FloatToStrGeneral(Result.LossPrcnt)};
        for (const std::int32_t Count : Result.RegCounts)
            Cells.push_back(std::to_string(Count));
        if (All)
            Cells.push_back(BetterRow != 0 ? std::to_string(BetterRow) : std::string());
        Rows.push_back(std::move(Cells));
    });
    if (!Rows.empty()) {
        std::vector<std::string> Titles{"Количество", "Стоимость", "Потери %"};
        for (const RRecipeRegInfo& Reg : Engine.Recipe->Regs)
            Titles.push_back(Reg.RegName);
        if (All)
            Titles.push_back("Лучше");
        Rows.insert(Rows.begin(), Titles);
        std::vector<std::size_t> Widths(Titles.size(), 0);
        for (const auto& Cells : Rows)
            for (std::size_t i = 0; i < Cells.size() && i < Widths.size(); ++i)
                Widths[i] = std::max(Widths[i], DisplayWidth(Cells[i]));
        for (const auto& Cells : Rows) {
            std::string Line;
            for (std::size_t i = 0; i < Cells.size() && i < Widths.size(); ++i) {
                if (i > 0)
                    Line += "  ";
                Line.append(Widths[i] - DisplayWidth(Cells[i]), ' ');
                Line += Cells[i];
            }
            while (!Line.empty() && Line.back() == ' ')
                Line.pop_back();
            Out << Line << '\n';
        }
    }
    Out << "Найдено вариантов: " << Engine.Results.size()
        << ", из них неоптимальных: " << Engine.BadResultsCount << '\n';
}

// A progress line on standard error, redrawn at most a few times a second, when a person watches it.
class TTerminalProgress final {
public:
    explicit TTerminalProgress(TCraftCalcEngine& Engine) : FEngine(Engine) {
        if (!StandardErrorIsTerminal())
            return;
        FProgress.Listener = [this](double Fraction) { Show(Fraction); };
        FEngine.Progress = &FProgress;
    }
    ~TTerminalProgress() {
        FEngine.Progress = nullptr;
        if (FShown)
            std::cerr << '\r' << std::string(FWidth, ' ') << '\r' << std::flush;
    }
    TTerminalProgress(const TTerminalProgress&) = delete;
    TTerminalProgress& operator=(const TTerminalProgress&) = delete;

    void SetTitle(std::string Title) { FTitle = std::move(Title); }

private:
    TCraftCalcEngine& FEngine;
    TCalcProgress FProgress;
    std::string FTitle;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastShown;
    bool FShown = false;
    std::size_t FWidth = 0;

    void Show(double Fraction) {
        const auto Now = std::chrono::steady_clock::now();
        // Quick work finishes before anything is drawn; after that a few redraws a second suffice.
        if (Now - FStarted < std::chrono::milliseconds(300) ||
            (FShown && Now - FLastShown < std::chrono::milliseconds(200)))
            return;
        FLastShown = Now;
        FShown = true;
        const std::string Line = FTitle + ": " + std::to_string(static_cast<int>(Fraction * 100)) + "%";
        FWidth = std::max(FWidth, DisplayWidth(Line));
        std::cerr << '\r' << Line << std::flush;
    }
};

void RunCalc(const TCalcOptions& Options, const std::vector<TSortKey>& SortKeys,
             const std::string& ConfigPath) {
    // The table's losses take the user's decimal separator, as in the desktop program.
    InitProcessNumberFormatFromUserSettings();

    TQFR_Settings Settings;
    if (!LoadSettingsReporting(Settings, ConfigPath))
        throw CliExit{ExitRejected};

    const TRecipeInfo* Recipe = nullptr;
    for (const auto& Candidate : Settings.Recipes)
        if (Candidate->Name == Options.Recipe && Candidate->ServerType == Options.Server) {
            Recipe = Candidate.get();
            break;
        }
    if (Recipe == nullptr) {
        std::cerr << "No recipe \"" << Options.Recipe << "\" for the server type \"" << Options.Server
                  << "\"\n";
        throw CliExit{ExitRejected};
    }
    if (Options.Limits.size() > Recipe->Regs.size()) {
        std::cerr << "Too many --limit values: the recipe has " << Recipe->Regs.size() << " reagents\n";
        throw CliExit{ExitUsage};
    }

    TCraftCalcEngine Engine;
    TTerminalProgress Progress(Engine);
    try {
        Engine.Recipe = Recipe;
        for (std::size_t i = 0; i < Recipe->Regs.size(); ++i)
            Engine.RegsMaxCount.push_back(StrToInt(i < Options.Limits.size() ? Options.Limits[i] : "0"));
        std::optional<double> Done;
        {
            const TDecimalSeparatorScope Point('.');
            Done = TryStrToFloat(Options.Done);
        }
        if (!Done)
            throw std::runtime_error("\"" + Options.Done + "\" is an invalid float");
        Engine.AlreadyDone = *Done;

        Progress.SetTitle("Расчёт вариантов");
        Engine.Calculate();
        Progress.SetTitle("Сортировка");
        for (const TSortKey& Key : SortKeys)
            Engine.SortResults(Key.Descending, Key.Field, Key.RegNum);
    } catch (const std::runtime_error& Error) {
        std::cerr << Error.what() << '\n';
        throw CliExit{ExitRejected};
    }

    if (Options.Format == "tsv")
        PrintTsv(Engine, Options.All, std::cout);
    else
        PrintText(Engine, Options.All, std::cout);
    throw CliExit{ExitAccepted};
}

} // namespace

void AddCalcCommand(CLI::App& App) {
    CLI::App* Command = App.add_subcommand(
        "calc",
        "Calculate the variants that complete a recipe's craft, as the calculate button does "
        "(exit status 0 done, 1 rejected configuration, unknown recipe or calculation error, 2 usage error)");
    auto Config = std::make_shared<TConfigOption>(*Command);
    auto Options = std::make_shared<TCalcOptions>();
    Command->add_option("--server", Options->Server, "Server type of the recipe")->required();
    Command->add_option("--recipe", Options->Recipe, "Name of the recipe")->required();
    Command
        ->add_option("--limit", Options->Limits,
                     "Most units of a reagent, once per reagent in the recipe's order (strongest first); "
                     "0 or left out: automatic, -1: not used")
        ->allow_extra_args(false);
    Command->add_option("--done", Options->Done,
                        "Percent of progress already done, with a point (default 0)");
    Command->add_flag("--all", Options->All, "Also show the non-optimal variants");
    const CLI::Validator SortKeyCheck(
        [](const std::string& Text) {
            return ParseSortKey(Text) ? std::string()
                                      : "use total, cost, loss or reg:I, optionally with :desc";
        },
        "KEY");
    Command
        ->add_option("--sort", Options->Sorts,
                     "Re-sort after the calculation, in the order given: total, cost, loss or reg:I "
                     "(reagent I from 0), with :desc appended for descending")
        ->allow_extra_args(false)
        ->check(SortKeyCheck);
    Command->add_option("--format", Options->Format, "text (an aligned table, the default) or tsv")
        ->check(CLI::IsMember({"text", "tsv"}));
    Command->callback([Config, Options] {
        std::vector<TSortKey> SortKeys;
        for (const std::string& Text : Options->Sorts)
            SortKeys.push_back(*ParseSortKey(Text));
        RunCalc(*Options, SortKeys, Config->ConfigPath());
    });
}
