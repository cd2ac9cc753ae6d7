#pragma once

#include "calc/QFR_CraftCalcEngine.h"
#include "platform/ExactDecimal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Small builders shared by the calculation tests.

using namespace ExactDecimalLiterals;

// The decimal a test means by a short double such as 0.3: the shortest text that reads back to it.
inline TExactDecimal DecimalOf(double Value) {
    char Text[32];
    const auto End = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed).ptr;
    TExactDecimal Decimal;
    bool Fraction = false;
    for (const char* C = Text; C != End; ++C) {
        if (*C == '-' || *C == '.') {
            Fraction = Fraction || *C == '.';
            continue;
        }
        Decimal.Units = Decimal.Units * 10 + (*C - '0');
        Decimal.Places += Fraction ? 1 : 0;
    }
    if (Text[0] == '-')
        Decimal.Units = -Decimal.Units;
    if (!IsInExactFrame(Decimal))
        throw std::logic_error("a test percentage outside the exact frame: " + std::string(Text, End));
    return Decimal;
}

struct TRegSpec {
    TRegSpec(TExactDecimal Prcnt, std::int32_t Cost = 100) : CraftPrcnt(Prcnt), UpgradeCost(Cost) {}
    // Whole numbers and short decimals such as 2.5 or 0.3, read as the decimal they are written as.
    TRegSpec(double Prcnt, std::int32_t Cost = 100) : CraftPrcnt(DecimalOf(Prcnt)), UpgradeCost(Cost) {}
    TRegSpec(int Prcnt, std::int32_t Cost = 100) : CraftPrcnt{Prcnt, 0}, UpgradeCost(Cost) {}
    TExactDecimal CraftPrcnt;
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

// A decimal as the tests write it in tables: 0.5 means the decimal 0,5.
struct TTestDecimal {
    TTestDecimal() = default;
    TTestDecimal(TExactDecimal Decimal) : Value(Decimal) {}
    TTestDecimal(double Decimal) : Value(DecimalOf(Decimal)) {}
    TTestDecimal(int Decimal) : Value{Decimal, 0} {}
    TExactDecimal Value;
    bool operator==(const TTestDecimal& Other) const { return Value == Other.Value; }
    bool operator<(const TTestDecimal& Other) const { return Value < Other.Value; }
    bool operator>(const TTestDecimal& Other) const { return Value > Other.Value; }
};

// One result as plain values, so whole lists compare at once and print readably on failure.
struct TRow {
    ALongInts Counts = {};
    std::uint64_t Total = 0;
    std::int64_t Cost = 0;
    TTestDecimal Loss = 0;
    bool Bad = false;
    bool operator==(const TRow&) const = default;
};

inline void PrintTo(const TRow& Row, std::ostream* Out) {
    *Out << "{(";
    for (std::size_t i = 0; i < Row.Counts.size(); ++i)
        *Out << (i ? ", " : "") << Row.Counts[i];
    *Out << ") total " << Row.Total << " cost " << Row.Cost << " loss "
         << ExactDecimalToStr(Row.Loss.Value, '.') << (Row.Bad ? " bad" : "") << "}";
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
    Engine.Results.Append(Row.Counts, Row.Total, Row.Cost, Row.Loss.Value, Row.Bad);
}

// Results are told apart by their places in the store, which reordering keeps.
inline std::vector<TResultId> Identities(const TCraftCalcEngine& Engine) {
    return Engine.Results.Order();
}
