#include "calc/QFR_CraftCalcEngine.h"
#include "calc/ResultsPresentation.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/TerminalProgress.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "recipes/QFR_Settings.h"
#include "recipes/RecipeLookup.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

struct TCalcOptions {
    std::string Server;
    std::string Recipe;
    std::vector<std::string> Limits;
    std::string Done = "0";
    bool All = false;
    std::vector<std::string> Sorts;
    std::string Format = "text";
};

// A value of the command line that cannot be used: its message goes to standard error, and the exit
// status says the command line was wrong.
struct TUsageError {
    std::string Message;
};

// The results to print, in list order: all of them, or only the optimal ones. ForEach gives Visit each
// one's position and the printed row (from 1) of the variant that makes it non-optimal, or 0 when it
// is optimal; only with all of them printed is that variant always printed too. The rows of the
// better variants are found once, so that the list may be gone through more than once.
class TPrintedVariants final {
public:
    TPrintedVariants(const ACraftCalcResults& Results, bool All)
        : FResults(Results), FAll(All),
          FPositions(All ? Results.PositionsById() : std::vector<std::uint32_t>()) {}

    template <class TVisit> void ForEach(const TVisit& Visit) const {
        for (std::size_t Position = 0; Position < FResults.size(); ++Position) {
            const TResultId Id = FResults.IdAt(Position);
            if (!FAll) {
                if (!FResults.IsBadOf(Id))
                    Visit(Position, std::uint32_t{0});
                continue;
            }
            const auto Better = FResults.BetterOf(Id);
            Visit(Position, Better ? FPositions[*Better] + 1 : std::uint32_t{0});
        }
    }

private:
    const ACraftCalcResults& FResults;
    const bool FAll;
    const std::vector<std::uint32_t> FPositions;
};

// The columns of the presentation, then whether a variant is non-optimal and the row that beats it.
void PrintTsv(const TCraftCalcEngine& Engine, const TResultsPresentation& Presentation, bool All,
              std::ostream& Stream) {
    TOutputBuffer Out(Stream);
    std::string& Line = Out.Text();
    for (std::size_t Column = 0; Column < Presentation.ColumnCount(); ++Column) {
        AppendTsvField(Line, Presentation.MachineColumnName(Column));
        Line += '\t';
    }
    Line += "bad\tbetter";
    Out.EndLine();
    TPrintedVariants(Engine.Results, All).ForEach([&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        Presentation.AppendMachineRow(Line, Result, '\t');
        Line += Result.IsBad ? "1\t" : "0\t";
        if (BetterRow != 0)
            Line += std::to_string(BetterRow);
        Out.EndLine();
    });
}

// The cells of the text table: the presentation's columns, then with the non-optimal variants the
// row of the variant that beats each one (empty for an optimal one).
class TTextCells final {
public:
    TTextCells(const TResultsPresentation& Presentation, bool All)
        : FPresentation(Presentation), FCount(Presentation.ColumnCount() + (All ? 1 : 0)) {}

    std::size_t Count() const { return FCount; }
    std::string Title(std::size_t Column) const {
        return Column < FPresentation.ColumnCount() ? FPresentation.ColumnTitle(Column) : "Лучше";
    }
    std::string Cell(const TCraftCalcResult& Result, std::uint32_t BetterRow, std::size_t Column) const {
        if (Column < FPresentation.ColumnCount())
            return FPresentation.CellText(Result, Column);
        return BetterRow != 0 ? std::to_string(BetterRow) : std::string();
    }

private:
    const TResultsPresentation& FPresentation;
    const std::size_t FCount;
};

// The table the desktop program's results grid shows, aligned; with the non-optimal variants, a last
// column names the row of the variant that beats each of them. A list may hold millions of variants:
// one pass finds each column's widest text, a second writes the rows straight out, and no row is
// kept in between.
void PrintText(const TCraftCalcEngine& Engine, const TResultsPresentation& Presentation, bool All,
               std::ostream& Stream) {
    const TPrintedVariants Printed(Engine.Results, All);
    const TTextCells Cells(Presentation, All);
    std::vector<std::size_t> Widths(Cells.Count(), 0);
    bool AnyRow = false;
    Printed.ForEach([&](std::size_t Position, std::uint32_t BetterRow) {
        AnyRow = true;
        const TCraftCalcResult Result = Engine.Results[Position];
        for (std::size_t Column = 0; Column < Cells.Count(); ++Column)
            Widths[Column] = std::max(Widths[Column], DisplayWidth(Cells.Cell(Result, BetterRow, Column)));
    });

    TOutputBuffer Out(Stream);
    std::string& Text = Out.Text();
    const auto WriteLine = [&](const auto& CellOf) {
        const std::size_t LineStart = Text.size();
        for (std::size_t Column = 0; Column < Cells.Count(); ++Column) {
            const std::string Cell = CellOf(Column);
            if (Column > 0)
                Text += "  ";
            Text.append(Widths[Column] - DisplayWidth(Cell), ' ');
            Text += Cell;
        }
        // An empty last cell leaves only blanks at the end.
        while (Text.size() > LineStart && Text.back() == ' ')
            Text.pop_back();
        Out.EndLine();
    };
    if (AnyRow) {
        for (std::size_t Column = 0; Column < Cells.Count(); ++Column)
            Widths[Column] = std::max(Widths[Column], DisplayWidth(Cells.Title(Column)));
        WriteLine([&](std::size_t Column) { return Cells.Title(Column); });
        Printed.ForEach([&](std::size_t Position, std::uint32_t BetterRow) {
            const TCraftCalcResult Result = Engine.Results[Position];
            WriteLine([&](std::size_t Column) { return Cells.Cell(Result, BetterRow, Column); });
        });
    }
    Text += "Найдено вариантов: " + std::to_string(Engine.Results.size()) +
            ", из них неоптимальных: " + std::to_string(Engine.BadResultsCount);
    Out.EndLine();
}

// The values of the command line, converted as the window converts its fields (the percentage with
// a point here); a malformed one is a usage error with the conversion's message.
ALongInts ConvertLimits(const std::vector<std::string>& Limits) {
    ALongInts Values;
    for (const std::string& Text : Limits) {
        try {
            Values.push_back(StrToInt(Text));
        } catch (const std::runtime_error& Error) {
            throw TUsageError{Error.what()};
        }
    }
    return Values;
}

double ConvertDone(const std::string& Text) {
    std::optional<double> Done;
    {
        const TDecimalSeparatorScope Point('.');
        Done = TryStrToFloat(Text);
    }
    if (!Done)
        throw TUsageError{"\"" + Text + "\" is an invalid float"};
    return *Done;
}

int RunCalc(const TCalcOptions& Options, const std::string& ConfigPath) {
    const ALongInts Limits = ConvertLimits(Options.Limits);
    const double Done = ConvertDone(Options.Done);
    std::vector<TSortRequest> Sorts;
    for (const std::string& Text : Options.Sorts)
        Sorts.push_back(*ParseSortKey(Text));

    // The table's losses take the user's decimal separator, as in the desktop program.
    InitProcessNumberFormatFromUserSettings();
    TQFR_Settings Settings;
    if (!LoadSettingsReporting(Settings, ConfigPath))
        return ExitRejected;
    const TRecipeInfo* Recipe = FindRecipe(Settings.Recipes, Options.Server, Options.Recipe);
    if (Recipe == nullptr) {
        std::cerr << "No recipe \"" << Options.Recipe << "\" for the server type \"" << Options.Server
                  << "\"\n";
        return ExitRejected;
    }
    const TResultsPresentation Presentation(Recipe->Regs);
    if (Limits.size() > Recipe->Regs.size())
        throw TUsageError{"Too many --limit values: the recipe has " + std::to_string(Recipe->Regs.size()) +
                          " reagents"};
    for (const TSortRequest& Sort : Sorts)
        if (Sort.Column >= Presentation.ColumnCount())
            throw TUsageError{"--sort reg:" + std::to_string(Sort.Column - FixedResultColumns) +
                              ": the recipe has " + std::to_string(Recipe->Regs.size()) + " reagents"};

    TCraftCalcEngine Engine;
    TTerminalProgress Progress(Engine);
    try {
        Engine.Recipe = Recipe;
        Engine.RegsMaxCount = Limits;
        Engine.RegsMaxCount.resize(Recipe->Regs.size(), 0);
        Engine.AlreadyDone = Done;
        Progress.SetTitle("Расчёт вариантов");
        Engine.Calculate();
        Progress.SetTitle("Сортировка");
        for (const TSortRequest& Sort : Sorts) {
            const TColumnOrder Order = OrderOfColumn(Sort.Column);
            Engine.SortResults(Sort.Descending, Order.Field, Order.RegNum);
        }
    } catch (const std::runtime_error& Error) {
        std::cerr << Error.what() << '\n';
        return ExitRejected;
    }

    if (Options.Format == "tsv")
        PrintTsv(Engine, Presentation, Options.All, std::cout);
    else
        PrintText(Engine, Presentation, Options.All, std::cout);
    return ExitAccepted;
}

} // namespace

TCommand AddCalcCommand(CLI::App& App) {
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
    Command->add_flag("--all", Options->All,
                      "Also show the non-optimal variants, each with the row of a variant that beats it");
    const CLI::Validator SortKeyCheck(
        [](const std::string& Text) {
            return ParseSortKey(Text) ? std::string() : std::string("use ") + SortKeyHelp;
        },
        "KEY");
    Command
        ->add_option("--sort", Options->Sorts,
                     std::string("Re-sort after the calculation, in the order given: ") + SortKeyHelp)
        ->allow_extra_args(false)
        ->check(SortKeyCheck);
    Command
        ->add_option(
            "--format", Options->Format,
            std::string("text (an aligned table, the default) or tsv: a header line, then a line per "
                        "variant, tab-separated; ") +
                TsvEscapesHelp)
        ->check(CLI::IsMember({"text", "tsv"}));
    return {Command, [Config, Options] {
                try {
                    return RunCalc(*Options, Config->ConfigPath());
                } catch (const TUsageError& Error) {
                    std::cerr << Error.Message << '\n';
                    return ExitUsage;
                }
            }};
}
