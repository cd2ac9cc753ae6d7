#include "presentation/AnswerSummary.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "platform/CountText.h"
#include "platform/NumberFormat.h"
#include "presentation/ResultsPresentation.h"
#include "presentation/RussianPlural.h"

#include <algorithm>
#include <cmath>

namespace {

// Why an answer is empty, judged from the inputs the calculation had. A limit of -1 leaves a reagent
// out, and a calculation turns it into 0, so both mean "left out" here.
std::string EmptyAnswerReason(const TCraftCalcEngine& Engine) {
    if (Engine.Recipe == nullptr || Engine.Recipe->Regs.empty())
        return "Вариантов нет: у рецепта нет реагентов.";
    if (!(Engine.AlreadyDone < TExactDecimal{100, 0}))
        return "Вариантов нет: предмет уже готов (100 % или больше).";
    const std::size_t Regs = std::min(Engine.Recipe->Regs.size(), Engine.RegsMaxCount.size());
    const bool AllLeftOut = std::all_of(Engine.RegsMaxCount.begin(),
                                        Engine.RegsMaxCount.begin() + static_cast<std::ptrdiff_t>(Regs),
                                        [](std::int32_t Limit) { return Limit == 0 || Limit == -1; });
    if (AllLeftOut)
        return "Вариантов нет: все реагенты исключены (количество -1).";
    // The waste allowed is always less than a unit of the recipe's weakest reagent, used or not: when
    // the reagents within their limits do reach the goal, each completing combination overshoots by
    // that unit or more. The weakest reagent with an automatic limit alone always completes within it.
    const TRecipeInfo& Recipe = *Engine.Recipe;
    const TExactPrcnts Exact(Recipe, CalcNeededPrcnt(Engine.AlreadyDone));
    TExactTotal Reach = 0;
    for (std::size_t i = 0; i < Regs; ++i)
        if (Exact.Prcnts[i] > 0)
            Reach = AddToCraftTotal(Reach, std::max(Engine.RegsMaxCount[i], 0), Exact.Prcnts[i]);
    if (Reach >= Exact.Needed && Recipe.Regs.back().CraftPrcnt > TExactDecimal{}) {
        const RRecipeRegInfo& Weakest = Recipe.Regs.back();
        const std::string Name =
            "«" + Weakest.RegName + "» (" +
            ExactDecimalToStr(Weakest.CraftPrcnt, ProcessNumberFormat().DecimalSeparator) + " %)";
        return "Вариантов нет: каждое сочетание, которое завершает крафт, тратит впустую целую единицу "
               "самого "
               "слабого реагента " +
               Name + " или больше. Разрешите его с количеством 0 (автоматически), и варианты будут.";
    }
    return "Вариантов нет: ни одно сочетание реагентов в пределах заданных количеств не завершает крафт.";
}

std::string_view VariantsAfterOf(double Count) {
    const double Whole = std::floor(Count);
    if (Whole != Count || Count >= 1e15)
        return VariantsGenitive.Many;
    return NounAfter(static_cast<std::uint64_t>(Whole), VariantsGenitive);
}

// How many of the variants are non-optimal, and whether they are shown.
std::string NonOptimalPart(std::uint64_t NonOptimal, bool Shown) {
    std::string Text = ", из них неоптимальных: " + GroupedCount(NonOptimal);
    if (NonOptimal > 0)
        Text += Shown ? " (показаны)" : " (скрыты)";
    return Text;
}

// Why a count is only an estimate, in the words of the line.
std::string EstimateReason(TCountObstacle Obstacle) {
    switch (Obstacle) {
    case TCountObstacle::FineGrid:
        return ". Число вариантов оценено: точный подсчёт при таких дробных процентах занял бы слишком "
               "долго.";
    case TCountObstacle::FarGoal:
        return ". Число вариантов оценено: точный подсчёт, когда до 100 % недостаёт так много, занял бы "
               "слишком "
               "долго.";
    case TCountObstacle::TooMany:
        return ". Число вариантов оценено: их больше, чем можно сосчитать точно.";
    case TCountObstacle::None:
    case TCountObstacle::Unordered:
    case TCountObstacle::MoveStates:
        break;
    }
    return ". Число вариантов оценено.";
}

// The line for a list of the best variants only: how many are shown, of how many, by which column.
std::string BestRowsSummary(const TCraftCalcEngine& Engine, const TAllVariantsCount& All) {
    const std::size_t Rows = Engine.Results.size();
    std::string Text = Rows == 1 ? "Показан лучший из " : "Показаны лучшие " + GroupedCount(Rows) + " из ";
    switch (All.Kind) {
    case TAllVariantsCount::TKind::Counted:
        Text += GroupedCount(static_cast<std::uint64_t>(All.Count));
        break;
    case TAllVariantsCount::TKind::Estimated:
        Text += "около " + RoughCount(All.Count);
        break;
    case TAllVariantsCount::TKind::AtLeast:
        Text += "более чем " + GroupedCount(static_cast<std::uint64_t>(All.Count));
        break;
    }
    // A rough count of 100 or more ends in zeros.
    const bool Rough = All.Kind == TAllVariantsCount::TKind::Estimated;
    Text += ' ';
    Text += VariantsAfterOf(Rough ? (All.Count < 100 ? std::round(All.Count) : 0) : All.Count);
    const TSortKey& Key = Engine.Order.Last();
    if (Engine.Recipe != nullptr) {
        const TResultsPresentation Presentation(Engine.Recipe->Regs);
        const std::size_t Column = ColumnOfOrder(Key.Field, Key.RegNum);
        if (Column < Presentation.ColumnCount())
            Text += " (по столбцу «" + Presentation.ColumnTitle(Column) + "»" +
                    (Key.Descending ? ", по убыванию)" : ")");
    }
    if (All.NonOptimal)
        Text += NonOptimalPart(*All.NonOptimal, Engine.BestWithNonOptimal);
    else if (!Engine.BestWithNonOptimal)
        Text += ", неоптимальные скрыты";
    else if (Engine.BadResultsCount > 0)
        Text += ", из них неоптимальных: " + GroupedCount(static_cast<std::uint64_t>(Engine.BadResultsCount));
    if (Rough)
        Text += EstimateReason(All.Obstacle);
    else if (!All.NonOptimal && All.Obstacle == TCountObstacle::MoveStates)
        Text +=
            ". Неоптимальные не подсчитаны: при стольких реагентах с близкими процентами их подсчёт занял бы "
            "слишком долго.";
    return Text;
}

} // namespace

std::string AnswerSummary(const TCraftCalcEngine& Engine, bool ShowBad) {
    if (Engine.Results.empty())
        return EmptyAnswerReason(Engine);
    if (Engine.BestOf)
        return BestRowsSummary(Engine, *Engine.BestOf);
    return "Вариантов: " + GroupedCount(Engine.Results.size()) +
           NonOptimalPart(static_cast<std::uint64_t>(Engine.BadResultsCount), ShowBad);
}
