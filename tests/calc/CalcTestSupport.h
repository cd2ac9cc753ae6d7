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
    std::uint32_t Total = 0;
    std::uint32_t Cost = 0;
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

inline std::vector<TRow> RowsOf(const ACraftCalcResults& Results) {
    std::vector<TRow> Rows;
    for (const auto& Result : Results)
        Rows.push_back(
            {Result->RegCounts, Result->TotalCount, Result->Cost, Result->LossPrcnt, Result->IsBad});
    return Rows;
}

// Appends a hand-made result; the fields need not be consistent with each other.
inline TCraftCalcResult& AddResult(TCraftCalcEngine& Engine, const TRow& Row) {
    Engine.SetResultsCount(static_cast<std::uint32_t>(Engine.Results.size() + 1));
    TCraftCalcResult& Result = *Engine.Results.back();
    Result.RegCounts = Row.Counts;
    Result.TotalCount = Row.Total;
    Result.Cost = Row.Cost;
    Result.LossPrcnt = Row.Loss;
    Result.IsBad = Row.Bad;
    return Result;
}
