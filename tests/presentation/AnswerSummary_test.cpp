#include "calc/CalcTestSupport.h"
#include "presentation/AnswerSummary.h"

#include <gtest/gtest.h>

namespace {

// An answer of Rows rows, Bad of them non-optimal; with All, a list of the best rows of that many.
struct TSummaryCase {
    std::size_t Rows;
    std::int32_t Bad;
    std::optional<TAllVariantsCount> All;
    bool ShowBad;
    const char* Text;
};

using TKind = TAllVariantsCount::TKind;

TAllVariantsCount Estimated(double Count, TCountObstacle Why) {
    TAllVariantsCount All{Count, TKind::Estimated};
    All.Obstacle = Why;
    return All;
}

TAllVariantsCount Uncounted(double Count) {
    TAllVariantsCount All{Count, TKind::Counted};
    All.Obstacle = TCountObstacle::MoveStates;
    return All;
}

// The sentences of the line below the grid. After "из" the noun agrees with the number's last word:
// "из 21 варианта", but "из 11 вариантов" (and 12-14, 111), "из 2 вариантов".
TEST(AnswerSummary, SentencesAgreeWithTheirNumbers) {
    const TSummaryCase Cases[] = {
        {1, 0, std::nullopt, false, "Вариантов: 1, из них неоптимальных: 0"},
        {1000, 3, std::nullopt, false, "Вариантов: 1 000, из них неоптимальных: 3 (скрыты)"},
        {1000, 3, std::nullopt, true, "Вариантов: 1 000, из них неоптимальных: 3 (показаны)"},
        {1, 0, TAllVariantsCount{1, TKind::Counted}, false,
         "Показан лучший из 1 варианта (по столбцу «Количество»), неоптимальные скрыты"},
        {2, 0, TAllVariantsCount{2, TKind::Counted}, false,
         "Показаны лучшие 2 из 2 вариантов (по столбцу «Количество»), неоптимальные скрыты"},
        {1, 0, TAllVariantsCount{11, TKind::Counted}, false,
         "Показан лучший из 11 вариантов (по столбцу «Количество»), неоптимальные скрыты"},
        {2, 0, TAllVariantsCount{12, TKind::Counted}, false,
         "Показаны лучшие 2 из 12 вариантов (по столбцу «Количество»), неоптимальные скрыты"},
        {2, 0, TAllVariantsCount{14, TKind::Counted}, false,
         "Показаны лучшие 2 из 14 вариантов (по столбцу «Количество»), неоптимальные скрыты"},
        {2, 1, TAllVariantsCount{21, TKind::Counted}, true,
         "Показаны лучшие 2 из 21 варианта (по столбцу «Количество»), из них неоптимальных: 1"},
        {2, 0, TAllVariantsCount{111, TKind::Counted}, true,
         "Показаны лучшие 2 из 111 вариантов (по столбцу «Количество»)"},
        {2, 0, TAllVariantsCount{1001, TKind::AtLeast}, false,
         "Показаны лучшие 2 из более чем 1 001 варианта (по столбцу «Количество»), неоптимальные скрыты"},
        // Counted on the grid of totals: the non-optimal ones among all of them, as for a whole list.
        {2, 0, TAllVariantsCount{48217438, TKind::Counted, 0}, false,
         "Показаны лучшие 2 из 48 217 438 вариантов (по столбцу «Количество»), из них неоптимальных: 0"},
        {2, 1, TAllVariantsCount{21, TKind::Counted, 17}, true,
         "Показаны лучшие 2 из 21 варианта (по столбцу «Количество»), из них неоптимальных: 17 (показаны)"},
        {2, 0, TAllVariantsCount{21, TKind::Counted, 17}, false,
         "Показаны лучшие 2 из 21 варианта (по столбцу «Количество»), из них неоптимальных: 17 (скрыты)"},
        // Only estimated: the line says so, and why.
        {1000, 0, Estimated(21, TCountObstacle::FineGrid), false,
         "Показаны лучшие 1 000 из около 21 варианта (по столбцу «Количество»), неоптимальные скрыты. Число "
         "вариантов оценено: точный подсчёт при таких дробных процентах занял бы слишком долго."},
        // A rough count of a hundred or more ends in zeros.
        {3000, 0, Estimated(4.31e9, TCountObstacle::FarGoal), false,
         "Показаны лучшие 3 000 из около 4 300 000 000 вариантов (по столбцу «Количество»), неоптимальные "
         "скрыты. Число вариантов оценено: точный подсчёт, когда до 100 % недостаёт так много, занял бы "
         "слишком долго."},
        {3000, 0, Estimated(2.1e19, TCountObstacle::TooMany), true,
         "Показаны лучшие 3 000 из около 2,1 × 10^19 вариантов (по столбцу «Количество»). Число "
         "вариантов оценено: их больше, чем можно сосчитать точно."},
        // Every variant counted, the non-optimal ones not: the count stays exact and the line says why.
        {1000, 0, Uncounted(41710710), false,
         "Показаны лучшие 1 000 из 41 710 710 вариантов (по столбцу «Количество»), неоптимальные скрыты. "
         "Неоптимальные не подсчитаны: при стольких реагентах с близкими процентами их подсчёт занял бы "
         "слишком долго."},
    };
    const auto Recipe = MakeRecipe({{2}, {1}});
    for (const TSummaryCase& Case : Cases) {
        TCraftCalcEngine Engine;
        Engine.Recipe = Recipe.get();
        Engine.RegsMaxCount = {0, 0};
        for (std::size_t i = 0; i < Case.Rows; ++i)
            AddResult(Engine, {{static_cast<std::int32_t>(i), 1}, i + 1, 100, 0});
        Engine.BadResultsCount = Case.Bad;
        Engine.BestOf = Case.All;
        Engine.BestWithNonOptimal = Case.ShowBad;
        EXPECT_EQ(AnswerSummary(Engine, Case.ShowBad), Case.Text) << Case.Text;
    }
}

} // namespace
