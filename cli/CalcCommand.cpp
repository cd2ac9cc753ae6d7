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
    ForEachPrinted(Engine.Results, All, [&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        Presentation.AppendMachineRow(Line, Result, '\t');
        Line += Result.IsBad ? "1\t" : "0\t";
        if (BetterRow != 0)
            Line += std::to_string(BetterRow);
        Out.EndLine();
    });
}

// The table the desktop program's results grid shows, aligned; with the non-optimal variants, a last
// column names the row of the variant that beats each of them.
void PrintText(const TCraftCalcEngine& Engine, const TResultsPresentation& Presentation, bool All,
               std::ostream& Out) {
    std::vector<std::vector<std::string>> Rows;
    ForEachPrinted(Engine.Results, All, [&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        std::vector<std::string> Cells;
        for (std::size_t Column = 0; Column < Presentation.ColumnCount(); ++Column)
            Cells.push_back(Presentation.CellText(Result, Column));
        if (All)
            Cells.push_back(BetterRow != 0 ? std::to_string(BetterRow) : std::string());
        Rows.push_back(std::move(Cells));
    });
    if (!Rows.empty()) {
        std::vector<std::string> Titles;
        for (std::size_t Column = 0; Column < Presentation.ColumnCount(); ++Column)
            Titles.push_back(Presentation.ColumnTitle(Column));
        if (All)
            Titles.push_back("Лучше");
        Rows.insert(Rows.begin(), Titles);
        std::vector<std::size_t> Widths(Titles.size(), 0);
        for (const auto& Cells : Rows)
            for (std::size_t i = 0; i < Cells.size(); ++i)
                Widths[i] = std::max(Widths[i], DisplayWidth(Cells[i]));
        for (const auto& Cells : Rows) {
            std::string Line;
            for (std::size_t i = 0; i < Cells.size(); ++i) {
                if (i > 0)
                    Line += "  ";
                Line.append(Widths[i] - DisplayWidth(Cells[i]), ' ');
                Line += Cells[i];
            }
            // An empty last cell leaves only blanks at the end.
            while (!Line.empty() && Line.back() == ' ')
                Line.pop_back();
            Out << Line << '\n';
        }
    }
    Out << "Найдено вариантов: " << Engine.Results.size()
        << ", из них неоптимальных: " << Engine.BadResultsCount << '\n';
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
