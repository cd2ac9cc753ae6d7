#pragma once

#include "calc/QFR_CraftCalcEngine.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

// Small builders shared by the calculation tests.

struct TRegSpec {
    double CraftPrcnt;
    std::int32_t UpgradeCost = 100;
};

// Rows are taken in the given order, which the tests write strongest first as a load leaves them.
inline std::unique_ptr<TRecipeInfo> MakeRecipe(const std::vector<TRegSpec>& Regs,
                                               std::int32_t RecipeCost = 100) {
    auto Recipe = std::make_unique<TRecipeInfo>();
    Recipe->UpgradeCost = RecipeCost;
    for (const TRegSpec& Reg : Regs) {
        RRecipeRegInfo Row;
        Row.CraftPrcnt = Reg.CraftPrcnt;
        Row.UpgradeCost = Reg.UpgradeCost;
        Recipe->Regs.push_back(Row);
    }
    return Recipe;
}

// One result as plain values, so whole lists compare at once and print readably on failure.
struct TRow {
    ALongInts Counts = {};
    std::uint64_t Total = 0;
    std::int64_t Cost = 0;
    double Loss = 0.0;
    bool Bad = false;
    bool operator==(const TRow&) const = default;
};

inline void PrintTo(const TRow& Row, std::ostream* Out) {
    *Out << "{(";
    for (std::size_t i = 0; i < Row.Counts.size(); ++i)
        *Out << (i ? ", " : "") << Row.Counts[i];
    char Loss[32];
    std::snprintf(Loss, sizeof Loss, "%.17g", Row.Loss);
    *Out << ") total " << Row.Total << " cost " << Row.Cost << " loss " << Loss << (Row.Bad ? " bad" : "")
         << "}";
}

inline TRow RowOf(const TCraftCalcResult& Result) {
    return {ALongInts(Result.RegCounts.begin(), Result.RegCounts.end()), Result.TotalCount, Result.Cost,
            Result.LossPrcnt, Result.IsBad};
}

inline std::vector<TRow> RowsOf(const ACraftCalcResults& Results) {
    std::vector<TRow> Rows;
    for (const TCraftCalcResult Result : Results)
        Rows.push_back(RowOf(Result));
    return Rows;
}

// Appends a hand-made result; the fields need not be consistent with each other.
inline void AddResult(TCraftCalcEngine& Engine, const TRow& Row) {
    Engine.Results.Append(Row.Counts, Row.Total, Row.Cost, Row.Loss, Row.Bad);
}

// Results are told apart by their places in the store, which reordering keeps.
inline std::vector<TResultId> Identities(const TCraftCalcEngine& Engine) {
    return Engine.Results.Order();
}
