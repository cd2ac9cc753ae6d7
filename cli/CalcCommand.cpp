#include "calc/EffectiveLimits.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "cli/CommandLineTexts.h"
#include "cli/Commands.h"
#include "cli/OptionValues.h"
#include "cli/Output.h"
#include "cli/SortKeys.h"
#include "cli/TerminalProgress.h"
#include "core/Calculator.h"
#include "platform/AsciiText.h"
#include "platform/CountText.h"
#include "platform/DecimalDigits.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "presentation/AnswerSummary.h"
#include "presentation/ResultsPresentation.h"
#include "presentation/RussianPlural.h"
#include "recipes/QFR_Settings.h"
#include "recipes/RecipeLookup.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

struct TCalcOptions {
    std::string Server;
    std::string Recipe;
    std::vector<std::string> Limits;
    std::vector<std::string> Stock;
    std::vector<std::string> Prices;
    std::string Done = "0";
    bool All = false;
    std::vector<std::string> Sorts;
    std::string Format = "text";
    // 0: the whole list.
    std::uint64_t Top = 0;
};

// In the better variant's column: a non-optimal variant whose better one is not among the printed
// rows, which only the best rows of a list (--top) leave out.
constexpr std::uint32_t BetterNotPrinted = 0xFFFFFFFFu;

// The results to print, in list order: all of them, or only the optimal ones. ForEach gives Visit each
// one's position and the printed row (from 1) of the variant that makes it non-optimal, 0 when it is
// optimal, or BetterNotPrinted. The rows of the better variants are found once, so that the list may
// be gone through more than once.
class TPrintedVariants final {
public:
    TPrintedVariants(const ACraftCalcResults& Results, bool All)
        : FResults(Results), FAll(All),
          FPositions(All && !Results.InPlaceOrder() ? Results.PositionsById()
                                                    : std::vector<std::uint32_t>()) {}

    template <class TVisit> void ForEach(const TVisit& Visit) const {
        for (std::size_t Position = 0; Position < FResults.size(); ++Position) {
            const TResultId Id = FResults.IdAt(Position);
            if (!FAll) {
                if (!FResults.IsBadOf(Id))
                    Visit(Position, std::uint32_t{0});
                continue;
            }
            const auto Better = FResults.BetterOf(Id);
            Visit(Position, Better                        ? PositionOf(*Better) + 1
                            : FResults.BetterCountsOf(Id) ? BetterNotPrinted
                                                          : std::uint32_t{0});
        }
    }

private:
    const ACraftCalcResults& FResults;
    const bool FAll;
    // Empty where a place is a position.
    const std::vector<std::uint32_t> FPositions;

    std::uint32_t PositionOf(TResultId Id) const { return FPositions.empty() ? Id : FPositions[Id]; }
};

// The columns of the presentation, then whether a variant is non-optimal and the row that beats it.
// A list may hold millions of rows: they are written straight into a block, which goes out whole.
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
    constexpr std::size_t BlockSize = std::size_t{1} << 16;
    // The bad flag, a tab, the better row in decimal and the line feed.
    constexpr std::size_t RowEnd = 2 + 10 + 1;
    std::vector<char> Block(BlockSize + Presentation.MachineRowMaxLength() + RowEnd);
    char* const Begin = Block.data();
    char* End = Begin;
    TPrintedVariants(Engine.Results, All).ForEach([&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        // Written through a pointer of its own: a character written through End itself might be End,
        // as far as the compiler knows, which would then read it back after every character.
        char* Row = Presentation.WriteMachineRow(End, Result, '\t');
        *Row++ = Result.IsBad ? '1' : '0';
        *Row++ = '\t';
        if (BetterRow != 0 && BetterRow != BetterNotPrinted)
            Row = WriteDecimal(Row, BetterRow);
        *Row++ = '\n';
        End = Row;
        if (static_cast<std::size_t>(End - Begin) >= BlockSize) {
            Out.Write({Begin, End});
            End = Begin;
        }
    });
    Out.Write({Begin, End});
}

// A string of JSON. Names come from the configuration, not necessarily UTF-8: bytes that are not
// become U+FFFD instead of ending the run.
std::string JsonString(const std::string& Text) {
    return nlohmann::json(Text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// How many variants the answer holds, and how many of them are non-optimal, as the line below the
// grid says them: exactly where they were counted.
void AppendJsonCounts(std::string& Out, const TCraftCalcEngine& Engine) {
    std::uint64_t Variants = Engine.Results.size();
    std::optional<std::uint64_t> NonOptimal = static_cast<std::uint64_t>(Engine.BadResultsCount);
    const char* Kind = "exact";
    if (Engine.BestOf) {
        const TAllVariantsCount& All = *Engine.BestOf;
        Variants = static_cast<std::uint64_t>(All.Count);
        NonOptimal = All.NonOptimal;
        Kind = All.Kind == TAllVariantsCount::TKind::Counted     ? "exact"
               : All.Kind == TAllVariantsCount::TKind::Estimated ? "estimate"
                                                                 : "at_least";
    }
    Out += "  \"variants\": " + std::to_string(Variants) + ",\n  \"variants_kind\": \"" + Kind +
           "\",\n  \"non_optimal\": " + (NonOptimal ? std::to_string(*NonOptimal) : std::string("null")) +
           ",\n";
}

// One object: the reagents, the rows as tsv gives them (the loss a decimal number, the counts in the
// recipe's order, the better variant's row or null), the counts and the line below the grid.
void PrintJson(const TCraftCalcEngine& Engine, const TResultsPresentation& Presentation, bool All,
               std::ostream& Stream) {
    TOutputBuffer Out(Stream);
    std::string& Text = Out.Text();
    Text += "{\n  \"reagents\": [";
    for (std::size_t Column = FixedResultColumns; Column < Presentation.ColumnCount(); ++Column) {
        if (Column > FixedResultColumns)
            Text += ", ";
        Text += JsonString(Presentation.MachineColumnName(Column));
    }
    Text += "],\n  \"rows\": [";
    Out.EndLine();
    bool First = true;
    TPrintedVariants(Engine.Results, All).ForEach([&](std::size_t Position, std::uint32_t BetterRow) {
        const TCraftCalcResult Result = Engine.Results[Position];
        Text += First ? "    {" : ",\n    {";
        First = false;
        for (std::size_t Column = 0; Column < FixedResultColumns; ++Column) {
            Text += '"';
            Text += FixedMachineColumnName(Column);
            Text += "\": ";
            Presentation.AppendMachineCellText(Text, Result, Column);
            Text += ", ";
        }
        Text += "\"counts\": [";
        for (std::size_t Reg = 0; Reg < Result.RegCounts.size(); ++Reg) {
            if (Reg > 0)
                Text += ", ";
            Text += std::to_string(Result.RegCounts[Reg]);
        }
        Text += Result.IsBad ? "], \"bad\": true, \"better\": " : "], \"bad\": false, \"better\": ";
        Text +=
            BetterRow != 0 && BetterRow != BetterNotPrinted ? std::to_string(BetterRow) : std::string("null");
        Text += '}';
        if (Text.size() > (1 << 16))
            Out.Flush();
    });
    Text += First ? "],\n" : "\n  ],\n";
    AppendJsonCounts(Text, Engine);
    Text += "  \"summary\": " + JsonString(AnswerSummary(Engine, All)) + "\n}";
    Out.EndLine();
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
        if (BetterRow == BetterNotPrinted)
            return "—";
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
    const TDecimalSeparatorScope Comma(TextDecimalSeparator);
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
    // The line below the window's grid, word for word: the counts, or why there is nothing to show.
    Text += AnswerSummary(Engine, All);
    Out.EndLine();
}

ALongInts ConvertWholeNumbers(const std::string& Option, const std::vector<std::string>& Texts) {
    ALongInts Values;
    for (const std::string& Text : Texts)
        Values.push_back(ConvertWholeNumber(Option, Text));
    return Values;
}

// The configuration's price of a reagent, kept for the run. Every whole number is a price of its own,
// -1 too: the file's "the recipe's price" is not something a player means to try.
constexpr std::string_view KeepConfiguredPrice = "-";

// Nothing where the configuration's price is kept, which only the recipe can tell.
std::vector<std::optional<std::int32_t>> ConvertPrices(const std::vector<std::string>& Texts) {
    std::vector<std::optional<std::int32_t>> Prices;
    for (const std::string& Text : Texts)
        Prices.push_back(Text == KeepConfiguredPrice ? std::nullopt
                                                     : std::optional(ConvertWholeNumber("--price", Text)));
    return Prices;
}

// The engine would read a negative stock as none, but a player who writes -1 most likely means the
// limits' "unused", which a stock has no use for: saying so beats a quiet answer to another question.
ALongInts ConvertStock(const std::vector<std::string>& Texts) {
    const ALongInts Stock = ConvertWholeNumbers("--have", Texts);
    for (std::size_t Reg = 0; Reg < Stock.size(); ++Reg)
        if (Stock[Reg] < 0)
            throw TUsageError{"--have: «" + Texts[Reg] +
                              "» — запас не может быть отрицательным (если реагента нет, укажите 0)."};
    return Stock;
}

const TRussianNoun ReagentNoun{"реагент", "реагента", "реагентов"};
const TRussianNoun ValueNoun{"значение", "значения", "значений"};

int RunCalc(const TCalcOptions& Options, const std::string& ConfigPath) {
    const ALongInts Limits = ConvertWholeNumbers("--limit", Options.Limits);
    const ALongInts Stock = ConvertStock(Options.Stock);
    const std::vector<std::optional<std::int32_t>> Prices = ConvertPrices(Options.Prices);
    const TExactDecimal Done = ConvertDone("--done", Options.Done);
    std::vector<TSortRequest> Sorts;
    for (const std::string& Text : Options.Sorts)
        Sorts.push_back(*ParseSortKey(Text));

    TQFR_Settings Settings;
    if (!LoadSettingsReporting(Settings, ConfigPath))
        return ExitRejected;
    const TRecipeInfo* Recipe = FindRecipe(Settings.Recipes, Options.Server, Options.Recipe);
    if (Recipe == nullptr) {
        std::cerr << "Нет рецепта «" << Options.Recipe << "» для типа сервера «" << Options.Server << "».\n";
        return ExitRejected;
    }
    const TResultsPresentation Presentation(Recipe->Regs);
    const std::string RecipeHas = "в рецепте " + CountedNoun(Recipe->Regs.size(), ReagentNoun) + ".";
    const auto CheckPerReagent = [&](const std::string& Option, std::size_t Given) {
        if (Given > Recipe->Regs.size())
            throw TUsageError{Option + ": задано " + CountedNoun(Given, ValueNoun) + ", а " + RecipeHas};
    };
    CheckPerReagent("--limit", Limits.size());
    CheckPerReagent("--have", Stock.size());
    CheckPerReagent("--price", Prices.size());
    for (const TSortRequest& Sort : Sorts)
        if (Sort.Column >= Presentation.ColumnCount())
            throw TUsageError{"--sort reg:" + std::to_string(Sort.Column - FixedResultColumns) +
                              ": такого реагента нет, " + RecipeHas};

    const TCalculator Calculator(Settings);
    const std::uint64_t MostRows = Calculator.MostRows(Recipe->Regs.size());
    if (Options.Top > MostRows)
        throw TUsageError{"--top: не больше " + GroupedCount(MostRows) + ", когда " + RecipeHas};

    TCalcRequest Request;
    Request.Recipe = Recipe;
    Request.Limits = Limits;
    Request.Limits.resize(Recipe->Regs.size(), 0);
    Request.Stock = Stock;
    Request.Stock.resize(Recipe->Regs.size(), 0);
    // Every reagent's price once --price is given, the configuration's where it keeps one or stops
    // short; without it none, and the calculation is the one as configured.
    if (!Prices.empty()) {
        Request.Prices = CalcUnitCosts(*Recipe);
        for (std::size_t Reg = 0; Reg < Prices.size(); ++Reg)
            if (Prices[Reg])
                Request.Prices[Reg] = *Prices[Reg];
    }
    Request.AlreadyDone = Done;
    // With --top the sorts make the order the best rows are chosen by, and the list itself is never
    // made; without it the whole list is made, or refused, and sorted afterwards.
    TAnswerShape Shape;
    if (Options.Top > 0) {
        Shape.PageRows = Options.Top;
        for (const TSortRequest& Sort : Sorts) {
            const TColumnOrder Column = OrderOfColumn(Sort.Column);
            Shape.Order.Then({Column.Field, Column.RegNum, Sort.Descending});
        }
        Shape.WithNonOptimal = Options.All;
    } else {
        Shape.WholeListRows = MostRows;
    }
    TAnswer Answer;
    try {
        // Gone from the terminal before anything else is written, or a run that a closed pipe ends
        // would leave it there.
        TTerminalProgress Progress;
        Progress.SetTitle(Options.Top > 0 ? "Поиск лучших вариантов" : "Расчёт вариантов");
        Answer = Calculator.Calculate(Request, Shape, Progress.Sink());
        Progress.SetTitle("Сортировка");
        for (const TSortRequest& Sort : Options.Top > 0 ? std::vector<TSortRequest>() : Sorts) {
            const TColumnOrder Column = OrderOfColumn(Sort.Column);
            const TSortKey Key{Column.Field, Column.RegNum, Sort.Descending};
            std::vector<TResultId> Order = Calculator.OrderOf(*Answer, Key, Progress.Sink());
            Answer = TCalculator::Reordered(std::move(Answer), std::move(Order), Key);
        }
    } catch (const ETooManyVariants& Error) {
        std::cerr << Error.what() << " Или выведите только лучшие варианты: --top N.\n";
        return ExitRejected;
    } catch (const ETooManyReagents& Error) {
        std::cerr << Error.what() << "\n";
        return ExitRejected;
    } catch (const ENotEnoughMemory& Error) {
        std::cerr << "Не хватило памяти для списка из " << GroupedCount(Error.Count) << ' '
                  << NounAfter(Error.Count, VariantsGenitive) << "; задайте пределы или используйте --top.\n";
        return ExitRejected;
    } catch (const std::runtime_error& Error) {
        // The engine's other messages are the window's error report, in English there; the name is
        // kept, as check's warning about a CraftPrcnt of 0 quotes it.
        std::cerr << "Расчёт остановлен с ошибкой «" << Error.what() << "».\n";
        return ExitRejected;
    }

    const TCraftCalcEngine& Engine = Answer->Engine();
    if (Options.Format == "tsv")
        PrintTsv(Engine, Presentation, Options.All, std::cout);
    else if (Options.Format == "json")
        PrintJson(Engine, Presentation, Options.All, std::cout);
    else
        PrintText(Engine, Presentation, Options.All, std::cout);
    return ExitAccepted;
}

// The options of calc, in the order its help lists them after --config.
void AddCalcOptions(CLI::App& Command, TCalcOptions& Options) {
    Command.add_option("--server", Options.Server, "Обязательный: тип сервера рецепта")
        ->required()
        ->option_text("ТИП");
    Command.add_option("--recipe", Options.Recipe, "Обязательный: название рецепта")
        ->required()
        ->option_text("НАЗВАНИЕ");
    Command
        .add_option("--limit", Options.Limits,
                    "Максимальное количество реагента, по разу на каждый реагент в порядке рецепта "
                    "(сначала сильнейший); 0 или не задано — автоматически, -1 — не использовать")
        ->option_text("N ...")
        ->allow_extra_args(false);
    Command
        .add_option("--have", Options.Stock,
                    "Сколько единиц реагента уже есть, по разу на каждый реагент в порядке рецепта, как "
                    "--limit; целое число, 0 или больше; не задано — запаса нет. Запас ничего не стоит: "
                    "столбец «Стоимость» (cost в tsv и json) тогда показывает, во сколько обойдётся докупить "
                    "недостающее, и по этой стоимости выбираются лучшие строки (--top) и отмечаются "
                    "неоптимальные варианты")
        ->option_text("N ...")
        ->allow_extra_args(false);
    Command
        .add_option("--price", Options.Prices,
                    "Цена единицы реагента на этот расчёт, по разу на каждый реагент в порядке рецепта, как "
                    "--limit; целое число, может быть 0 или отрицательным (-1 — тоже цена, а не «цена "
                    "рецепта», как в файле настроек); «-» или не задано — цена из файла настроек (своя у "
                    "реагента или цена рецепта). В файл ничего не записывается. По этим ценам считается "
                    "столбец «Стоимость» (cost в tsv и json), выбираются лучшие строки (--top) и отмечаются "
                    "неоптимальные варианты; с --have по ним же считается, во сколько обойдётся докупить "
                    "недостающее")
        ->option_text("N|- ...")
        ->allow_extra_args(false);
    Command
        .add_option("--done", Options.Done,
                    "Сколько % уже есть, дробь через запятую (72,5) или точку; по умолчанию 0")
        ->option_text("ПРОЦЕНТ");
    Command.add_flag("--all", Options.All,
                     "Показать и неоптимальные варианты, каждый с номером строки варианта, который лучше "
                     "(с --top тот может не войти в выведенные строки: тогда в tsv поле better пусто, а в "
                     "таблице стоит «—»). " +
                         NonOptimalRule());
    Command
        .add_option(
            "--top", Options.Top,
            "Вывести только первые N строк того, что вывел бы расчёт с теми же --sort и --all, не "
            "составляя весь список: так отвечает и расчёт, у которого вариантов больше, чем список "
            "целиком может составить. Число всех вариантов и неоптимальных среди них подсчитывается "
            "точно, а там, где точный подсчёт занял бы слишком долго, оценивается. N — не больше, чем "
            "вариантов в списке целиком. Продолжения после заданной строки нет: за следующими строками "
            "вызовите снова с большим N")
        ->option_text("N")
        ->check(CLI::PositiveNumber);
    const CLI::Validator SortKeyCheck(
        [](const std::string& Text) {
            return ParseSortKey(Text)
                       ? std::string()
                       : "«" + Text + "» не подходит: можно " + std::string(SortKeysHelp) + ".";
        },
        "");
    Command
        .add_option("--sort", Options.Sorts,
                    std::string("Пересортировать после расчёта, в заданном порядке: ") + SortKeysHelp)
        ->option_text("КЛЮЧ ...")
        ->allow_extra_args(false)
        ->check(SortKeyCheck);
    Command
        .add_option(
            "--format", Options.Format,
            std::string(
                "text (по умолчанию): выровненная таблица, как в окне, и под ней строка итога, как под "
                "таблицей окна; tsv: строка заголовка, "
                "затем по строке на вариант, поля через табуляцию; ") +
                TsvEscapesHelp +
                "; json: объект {reagents, rows: [{total, cost, loss, counts, bad, better}], variants, "
                "variants_kind (exact — точно, estimate — оценка, at_least — не меньше), non_optimal "
                "(null, если не подсчитано), summary — строка итога}")
        ->option_text("text|tsv|json")
        ->check(OneOf({"text", "tsv", "json"}));
}

} // namespace

TCommand AddCalcCommand(CLI::App& App) {
    CLI::App* Command = App.add_subcommand(
        "calc", "Рассчитать варианты, которыми можно завершить крафт по рецепту, как кнопка «Считать!» "
                "(код завершения 0 — готово, 1 — файл не принят, рецепта нет или расчёт не удался, 2 — "
                "командная строка не подходит). Список целиком составляется не длиннее, чем помещается в "
                "1 ГиБ: 2^30 / (4 × число реагентов + 40) вариантов, для шести реагентов 16 777 216, на "
                "любой машине одинаково; более длинный отклоняется до расчёта (тогда помогает --top)");
    auto Config = std::make_shared<TConfigOption>();
    auto Options = std::make_shared<TCalcOptions>();
    AddOptionsWhenChosen(*Command, [Config, Options](CLI::App& Chosen) {
        Config->AddTo(Chosen);
        AddCalcOptions(Chosen, *Options);
    });
    return {Command, [Config, Options] {
                try {
                    return RunCalc(*Options, Config->ConfigPath());
                } catch (const TUsageError& Error) {
                    std::cerr << Error.Message << '\n';
                    return ExitUsage;
                }
            }};
}
