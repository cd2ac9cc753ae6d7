#include "calc/QFR_CraftCalcEngine.h"
#include "cli/Commands.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "recipes/QFR_Settings.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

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

std::vector<const TCraftCalcResult*> ShownResults(const TCraftCalcEngine& Engine, bool All) {
    std::vector<const TCraftCalcResult*> Shown;
    for (const auto& Result : Engine.Results)
        if (All || !Result->IsBad)
            Shown.push_back(Result.get());
    return Shown;
}

void PrintTsv(const TRecipeInfo& Recipe, const std::vector<const TCraftCalcResult*>& Shown,
              std::ostream& Out) {
    Out << "total\tcost\tloss";
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        Out << '\t' << Reg.RegName;
    Out << "\tbad\n";
    for (const TCraftCalcResult* Result : Shown) {
        Out << Result->TotalCount << '\t' << Result->Cost << '\t' << FloatToStrRoundTrip(Result->LossPrcnt);
        for (const std::int32_t Count : Result->RegCounts)
            Out << '\t' << Count;
        Out << '\t' << (Result->IsBad ? 1 : 0) << '\n';
    }
}

// The table the desktop program's results grid shows, with its titles and number formats.
void PrintText(const TCraftCalcEngine& Engine, const std::vector<const TCraftCalcResult*>& Shown,
               std::ostream& Out) {
    if (!Shown.empty()) {
        std::vector<std::vector<std::string>> Rows;
        std::vector<std::string> Titles{"Количество", "Стоимость", "Потери %"};
        for (const RRecipeRegInfo& Reg : Engine.Recipe->Regs)
            Titles.push_back(Reg.RegName);
        Rows.push_back(Titles);
        for (const TCraftCalcResult* Result : Shown) {
            std::vector<std::string> Cells{std::to_string(Result->TotalCount), std::to_string(Result->Cost),
                                           FloatToStrGeneral(Result->LossPrcnt)};
            for (const std::int32_t Count : Result->RegCounts)
                Cells.push_back(std::to_string(Count));
            Rows.push_back(Cells);
        }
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
            Out << Line << '\n';
        }
    }
    Out << "Найдено вариантов: " << Engine.Results.size()
        << ", из них неоптимальных: " << Engine.BadResultsCount << '\n';
}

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

        Engine.Calculate();
        for (const TSortKey& Key : SortKeys)
            Engine.SortResults(Key.Descending, Key.Field, Key.RegNum);
    } catch (const std::runtime_error& Error) {
        std::cerr << Error.what() << '\n';
        throw CliExit{ExitRejected};
    }

    const auto Shown = ShownResults(Engine, Options.All);
    if (Options.Format == "tsv")
        PrintTsv(*Recipe, Shown, std::cout);
    else
        PrintText(Engine, Shown, std::cout);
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
