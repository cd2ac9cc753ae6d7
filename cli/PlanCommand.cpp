/*
 * Computes a plan of several crafts that draw on one stock and prints it as text, tsv or json.
 * CLI11 fills TPlanOptions with raw strings; RunPlan turns them into crafts and stock before it
 * loads the settings, so a malformed one is refused without reading the configuration. It then
 * finds each craft's recipe, builds the request, calls the calculator and chooses a printer.
 * Mistakes in the command line travel as TUsageError to the function AddPlanCommand returns, which
 * gives status 2, while the failures RunPlan reports itself give 1.
 */
#include "calc/CraftPlan.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "cli/CommandLineTexts.h"
#include "cli/Commands.h"
#include "cli/OptionValues.h"
#include "cli/Output.h"
#include "cli/TerminalProgress.h"
#include "core/Calculator.h"
#include "platform/ExactDecimal.h"
#include "presentation/PlanText.h"
#include "recipes/QFR_Settings.h"
#include "recipes/RecipeLookup.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One craft as the command line gives it: --craft, and the --limit and --price options after it.
struct TCraftOptions {
    std::string Server;
    std::string Recipe;
    TExactDecimal Done;
    // Limits and Prices follow the order of the recipe's reagents and may be shorter than their
    // list; RunPlan fills in the rest.
    ALongInts Limits;
    // An empty element stands for «-»: that reagent keeps the price of the configuration.
    std::vector<std::optional<std::int32_t>> Prices;
};

struct TPlanOptions {
    // Each vector keeps the values of one option in the order given, but not how they were mixed
    // with those of other options; ConvertCrafts gets that from parse_order().
    std::vector<std::string> Crafts;
    std::vector<std::string> Limits;
    std::vector<std::string> Prices;
    std::vector<std::string> Stock;
    std::string Format = "text";
    // Set once the options exist: the order they were met in tells which craft a --limit is for.
    CLI::App* Command = nullptr;
    CLI::Option* CraftOption = nullptr;
    CLI::Option* LimitOption = nullptr;
    CLI::Option* PriceOption = nullptr;
};

// SERVER/RECIPE@DONE: the server type ends at the first slash, the percentage starts after the last
// at sign, so a recipe's name may hold either.
TCraftOptions ConvertCraft(const std::string& Text) {
    const std::size_t Slash = Text.find('/');
    const std::size_t At = Text.rfind('@');
    // In «x10/Staff@40» Slash is 3 and At is 9, so the recipe is the 5 characters from 4 and the
    // percentage starts at 10. An empty server, an empty recipe and text whose last at sign stands
    // before the slash are refused here; an empty percentage is left to ConvertDone.
    if (Slash == std::string::npos || At == std::string::npos || At < Slash || Slash == 0 || At == Slash + 1)
        throw TUsageError{"--craft: «" + Text +
                          "» — нужно ТИП_СЕРВЕРА/РЕЦЕПТ@ПРОЦЕНТ, например «x10/Посох@40»."};
    TCraftOptions Craft;
    Craft.Server = Text.substr(0, Slash);
    Craft.Recipe = Text.substr(Slash + 1, At - Slash - 1);
    Craft.Done = ConvertDone("--craft", Text.substr(At + 1));
    return Craft;
}

// Walks the options in the order CLI11 met them and takes the next unused value of the matching
// vector, hence one counter for each vector. With --craft A --limit 5 --craft B --limit 7, the
// limit 5 goes to A and 7 to B. Entries of other options, such as --have, are passed over.
std::vector<TCraftOptions> ConvertCrafts(const TPlanOptions& Options) {
    std::vector<TCraftOptions> Crafts;
    std::size_t NextLimit = 0;
    std::size_t NextPrice = 0;
    std::size_t NextCraft = 0;
    for (const CLI::Option* Option : Options.Command->parse_order()) {
        if (Option == Options.CraftOption) {
            Crafts.push_back(ConvertCraft(Options.Crafts.at(NextCraft++)));
        } else if (Option == Options.LimitOption || Option == Options.PriceOption) {
            const bool Limit = Option == Options.LimitOption;
            if (Crafts.empty())
                throw TUsageError{std::string(Limit ? "--limit" : "--price") +
                                  ": задаётся после --craft, к которому относится."};
            if (Limit) {
                Crafts.back().Limits.push_back(ConvertWholeNumber("--limit", Options.Limits.at(NextLimit++)));
            } else {
                const std::string& Text = Options.Prices.at(NextPrice++);
                Crafts.back().Prices.push_back(
                    Text == "-" ? std::nullopt : std::optional(ConvertWholeNumber("--price", Text)));
            }
        }
    }
    return Crafts;
}

// NAME=N: the name is everything before the last equals sign.
std::pair<std::string, std::int32_t> ConvertStock(const std::string& Text) {
    const std::size_t Equals = Text.rfind('=');
    // Only a missing name is caught here. A missing number, as in «Name=», reaches
    // ConvertWholeNumber as empty text.
    if (Equals == std::string::npos || Equals == 0)
        throw TUsageError{"--have: «" + Text + "» — нужно НАЗВАНИЕ=N, например «Лунный камень=40»."};
    const std::int32_t Units = ConvertWholeNumber("--have", Text.substr(Equals + 1));
    if (Units < 0)
        throw TUsageError{"--have: «" + Text +
                          "» — запас не может быть отрицательным (если реагента нет, укажите 0)."};
    return {Text.substr(0, Equals), Units};
}

std::string LossText(const TExactDecimal& Loss, char Separator) {
    return ExactDecimalToStr(Loss, Separator);
}

void PrintText(const TPlanRequest& Plan, const TPlanAnswer& Answer, std::ostream& Stream) {
    // The text leaves when Out is destroyed at the end of the function.
    TOutputBuffer Out(Stream);
    Out.Text() += PlanText(Plan, Answer);
    Out.EndLine();
}

// One line per reagent row of each craft; the shopping list is their sum by name.
void PrintTsv(const TPlanRequest& Plan, const TPlanAnswer& Answer, std::ostream& Stream) {
    TOutputBuffer Out(Stream);
    // Line is the buffer's own string, not a copy: appending to it gathers the output, and EndLine
    // may flush and empty it. The reference stays good across flushes.
    std::string& Line = Out.Text();
    Line += "craft\tserver\trecipe\tdone\treagent\tunits\tfrom_stock\tto_buy\tcost\tloss";
    Out.EndLine();
    // Variants is read by the index of the craft, which needs a plan with an answer; RunPlan calls
    // this for no other.
    for (std::size_t k = 0; k < Plan.Crafts.size(); ++k) {
        const TCalcRequest& Craft = Plan.Crafts[k];
        const TPlanVariant& Variant = Answer.Variants[k];
        for (std::size_t Reg = 0; Reg < Variant.Counts.size(); ++Reg) {
            // Crafts are numbered from 1. The number also tells apart two crafts of the same
            // recipe, whose other fields may be equal.
            Line += std::to_string(k + 1) + '\t';
            for (const std::string& Field :
                 {Craft.Recipe->ServerType, Craft.Recipe->Name, ExactDecimalToStr(Craft.AlreadyDone, '.'),
                  Craft.Recipe->Regs[Reg].RegName}) {
                // Names come from the configuration and may hold a tab or a line feed, so they are
                // escaped; the numbers that follow need no escaping.
                AppendTsvField(Line, Field);
                Line += '\t';
            }
            // Whatever the stock does not cover is bought: 12 units with 5 from stock leave 7 to
            // buy. The loss is that of the whole variant, repeated on each of its rows, so unlike
            // the cost it must not be added up over them.
            Line += std::to_string(Variant.Counts[Reg]) + '\t' + std::to_string(Variant.FromStock[Reg]) +
                    '\t' + std::to_string(Variant.Counts[Reg] - Variant.FromStock[Reg]) + '\t' +
                    std::to_string(PlanBoughtCost(Craft, Variant, Reg)) + '\t' + LossText(Variant.Loss, '.');
            Out.EndLine();
        }
    }
}

// Names come from the configuration, not necessarily UTF-8: bytes that are not become U+FFFD.
std::string JsonText(const nlohmann::json& Value) {
    // The default error handler would throw on such bytes and lose the whole output. The indent of
    // -1 keeps the object on one line, and false leaves Cyrillic letters unescaped.
    return Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// For an impossible plan the crafts keep only server, recipe and done, and the key «impossible»
// takes the place of shopping, units and cost.
void PrintJson(const TPlanRequest& Plan, const TPlanAnswer& Answer, const std::string& Why,
               std::ostream& Stream) {
    nlohmann::json Root;
    nlohmann::json Crafts = nlohmann::json::array();
    for (std::size_t k = 0; k < Plan.Crafts.size(); ++k) {
        const TCalcRequest& Craft = Plan.Crafts[k];
        // The percentage done, like the loss below, is written as a string, so its exact decimal
        // digits do not pass through binary floating point.
        nlohmann::json One{{"server", Craft.Recipe->ServerType},
                           {"recipe", Craft.Recipe->Name},
                           {"done", ExactDecimalToStr(Craft.AlreadyDone, '.')}};
        if (!Answer.Impossible) {
            const TPlanVariant& Variant = Answer.Variants[k];
            nlohmann::json Reagents = nlohmann::json::array();
            for (std::size_t Reg = 0; Reg < Variant.Counts.size(); ++Reg)
                Reagents.push_back({{"name", Craft.Recipe->Regs[Reg].RegName},
                                    {"units", Variant.Counts[Reg]},
                                    {"from_stock", Variant.FromStock[Reg]},
                                    {"to_buy", Variant.Counts[Reg] - Variant.FromStock[Reg]},
                                    {"cost", PlanBoughtCost(Craft, Variant, Reg)}});
            One["reagents"] = std::move(Reagents);
            One["units"] = Variant.Units;
            One["cost"] = Variant.Cost;
            One["loss"] = LossText(Variant.Loss, '.');
        }
        Crafts.push_back(std::move(One));
    }
    Root["crafts"] = std::move(Crafts);
    if (Answer.Impossible) {
        // The index counts from 0 and the output from 1, as the craft column of the tsv does.
        Root["impossible"] = {{"craft", *Answer.Impossible + 1}, {"reason", Why}};
    } else {
        nlohmann::json Shopping = nlohmann::json::array();
        for (const TPlanPurchase& Line : Answer.Purchases)
            Shopping.push_back({{"name", Line.Name},
                                {"needed", Line.Needed},
                                {"from_stock", Line.FromStock},
                                {"to_buy", Line.ToBuy},
                                {"cost", Line.Cost}});
        Root["shopping"] = std::move(Shopping);
        Root["units"] = Answer.Units;
        Root["cost"] = Answer.Cost;
    }
    TOutputBuffer Out(Stream);
    Out.Text() += JsonText(Root);
    Out.EndLine();
}

int RunPlan(const TPlanOptions& Options, const std::string& ConfigPath) {
    const std::vector<TCraftOptions> Crafts = ConvertCrafts(Options);
    TPlanRequest Plan;
    for (const std::string& Text : Options.Stock)
        Plan.Stock.push_back(ConvertStock(Text));

    // The requests built below point at recipes found in these settings, so Settings has to live
    // until the plan is printed.
    TQFR_Settings Settings;
    if (!LoadSettingsReporting(Settings, ConfigPath))
        return ExitRejected;
    for (std::size_t k = 0; k < Crafts.size(); ++k) {
        const TCraftOptions& Craft = Crafts[k];
        const TRecipeInfo* Recipe = FindRecipe(Settings.Recipes, Craft.Server, Craft.Recipe);
        if (Recipe == nullptr) {
            std::cerr << "Нет рецепта «" << Craft.Recipe << "» для типа сервера «" << Craft.Server << "».\n";
            return ExitRejected;
        }
        const std::size_t Regs = Recipe->Regs.size();
        // Fewer values than reagents are accepted, more are not, since an extra one would belong
        // to no reagent. The check has to wait until here because the recipe gives the number of
        // reagents.
        const auto CheckPerReagent = [&](const char* Option, std::size_t Given) {
            if (Given > Regs)
                throw TUsageError{std::string(Option) + " крафта " + std::to_string(k + 1) + ": задано " +
                                  std::to_string(Given) + ", а реагентов в рецепте " + std::to_string(Regs) +
                                  "."};
        };
        CheckPerReagent("--limit", Craft.Limits.size());
        CheckPerReagent("--price", Craft.Prices.size());
        TCalcRequest Request;
        Request.Recipe = Recipe;
        Request.Limits = Craft.Limits;
        // Reagents given no --limit get 0: with three reagents and a single limit of 5, the limits
        // are 5, 0, 0.
        Request.Limits.resize(Regs, 0);
        // Without any --price, Prices is left as the request was created. Otherwise it starts from
        // the recipe's unit costs and each number given replaces one: costs 10, 20, 30 with the
        // prices «-» and 25 become 10, 25, 30.
        if (!Craft.Prices.empty()) {
            Request.Prices = CalcUnitCosts(*Recipe);
            for (std::size_t Reg = 0; Reg < Craft.Prices.size(); ++Reg)
                if (Craft.Prices[Reg])
                    Request.Prices[Reg] = *Craft.Prices[Reg];
        }
        Request.AlreadyDone = Craft.Done;
        Plan.Crafts.push_back(std::move(Request));
    }

    const TCalculator Calculator(Settings);
    TPlanAnswer Answer;
    std::string Why;
    try {
        // Progress lives inside the try block so that its destructor wipes the progress line
        // before a handler or a printer writes to the same terminal.
        TTerminalProgress Progress;
        Progress.SetTitle("Расчёт плана");
        Answer = Calculator.Plan(Plan, Progress.Sink());
        if (Answer.Impossible)
            Why = Calculator.WhyNoVariant(Plan.Crafts[*Answer.Impossible]);
    } catch (const EPlanCostOutOfRange& Error) {
        std::cerr << "Крафт " << Error.Craft + 1
                  << " плана не рассчитать: его стоимость может не поместиться в "
                  << "64 бита.\n";
        return ExitRejected;
    } catch (const std::runtime_error& Error) {
        std::cerr << "Расчёт плана остановлен с ошибкой «" << Error.what() << "».\n";
        return ExitRejected;
    }

    // Json is tested first because its object can say that a plan is impossible; the other formats
    // need the separate line below.
    if (Options.Format == "json") {
        PrintJson(Plan, Answer, Why, std::cout);
    } else if (Answer.Impossible) {
        // A plan without an answer says which craft and why, as the calculator's line would for it.
        const std::string Line = PlanImpossibleLine(Plan, *Answer.Impossible, Why) + "\n";
        // In tsv the line goes to standard error, so that a script does not read it as a row;
        // standard output then gets not even the header.
        if (Options.Format == "tsv")
            std::cerr << Line;
        else
            WriteStandardOutput(Line);
    } else if (Options.Format == "tsv") {
        PrintTsv(Plan, Answer, std::cout);
    } else {
        PrintText(Plan, Answer, std::cout);
    }
    // An impossible plan ends with this status as well, so a script has to look at the output to
    // tell the two apart.
    return ExitAccepted;
}

// Options must outlive the command: CLI11 keeps references to its members and writes to them while
// parsing. The option pointers stored here are what ConvertCrafts compares with, so they must be
// set before RunPlan is called.
void AddPlanOptions(CLI::App& Command, TPlanOptions& Options) {
    Options.Command = &Command;
    // An option bound to a vector would take several values in a row; allow_extra_args(false)
    // holds each --craft to one, and the same goes for the other repeated options below.
    Options.CraftOption =
        Command
            .add_option("--craft", Options.Crafts,
                        "Обязательный: крафт плана как ТИП_СЕРВЕРА/РЕЦЕПТ@ПРОЦЕНТ (сколько % уже есть, дробь "
                        "через запятую или точку), по разу на каждый крафт; --limit и --price после него "
                        "относятся к нему")
            ->required()
            ->option_text("ТИП/РЕЦЕПТ@ПРОЦЕНТ ...")
            ->allow_extra_args(false);
    Options.LimitOption = Command
                              .add_option("--limit", Options.Limits,
                                          "Максимальное количество реагента крафта, заданного перед ним, по "
                                          "разу на каждый реагент в порядке рецепта, как у calc")
                              ->option_text("N ...")
                              ->allow_extra_args(false);
    // Prices stay text here so that «-» can pass, and ConvertCrafts converts the rest with
    // messages that name the option.
    Options.PriceOption =
        Command
            .add_option("--price", Options.Prices,
                        "Цена единицы реагента крафта, заданного перед ним, по разу на каждый "
                        "реагент в порядке рецепта, как у calc; «-» — цена из файла настроек")
            ->option_text("N|- ...")
            ->allow_extra_args(false);
    Command
        .add_option("--have", Options.Stock,
                    "Запас на весь план: НАЗВАНИЕ=N, по разу на каждое название реагента; строки реагентов "
                    "разных рецептов с одним названием берут из одного запаса. Единица запаса идёт туда, "
                    "где сберегает больше всего")
        ->option_text("НАЗВАНИЕ=N ...")
        ->allow_extra_args(false);
    // RunPlan treats whatever is neither json nor tsv as text, so this check is what stops a
    // misspelt format.
    Command
        .add_option(
            "--format", Options.Format,
            "text (по умолчанию): по таблице на крафт, список покупок и итог; tsv: строка заголовка, "
            "затем по строке на реагент каждого крафта; json: объект {crafts: [{server, recipe, done, "
            "reagents: [{name, units, from_stock, to_buy, cost}], units, cost, loss}], shopping: "
            "[{name, needed, from_stock, to_buy, cost}], units, cost}, а если крафт не завершить — "
            "impossible: {craft, reason}")
        ->option_text("text|tsv|json")
        ->check(OneOf({"text", "tsv", "json"}));
}

} // namespace

TCommand AddPlanCommand(CLI::App& App) {
    CLI::App* Command = App.add_subcommand(
        "plan", "Рассчитать план из нескольких крафтов с общим запасом: для каждого крафта вариант, при "
                "котором докупить на весь план дешевле всего (при равной стоимости — меньше единиц, затем "
                "первый по списку каждого крафта по порядку). Код завершения 0 — готово (и когда какой-то "
                "крафт не завершить: тогда сказано, какой и почему), 1 — файл не принят, рецепта нет или "
                "расчёт не удался, 2 — командная строка не подходит");
    // The two functions below run after this one has returned, so they share ownership of what
    // they use: the first has CLI11 fill it, the second reads it once parsing is done.
    auto Config = std::make_shared<TConfigOption>();
    auto Options = std::make_shared<TPlanOptions>();
    AddOptionsWhenChosen(*Command, [Config, Options](CLI::App& Chosen) {
        Config->AddTo(Chosen);
        AddPlanOptions(Chosen, *Options);
    });
    return {Command, [Config, Options] {
                // This also catches the complaint about too many limits or prices, which is thrown
                // only after the settings are loaded.
                try {
                    return RunPlan(*Options, Config->ConfigPath());
                } catch (const TUsageError& Error) {
                    std::cerr << Error.Message << '\n';
                    return ExitUsage;
                }
            }};
}
