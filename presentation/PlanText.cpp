/*
 * Words a craft plan and its answer as Russian plain text. PlanText walks the crafts and their
 * variants side by side, gathers each table's cells as strings first, and hands them to
 * WriteTable, which must see the whole table before it can pad a column. The figures come from the
 * answer, except the cost per reagent row, which PlanBoughtCost works out from the craft's prices.
 * Nothing is kept between calls, and each craft must have its Recipe set.
 */
#include "presentation/PlanText.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "platform/AsciiText.h"
#include "platform/ExactDecimal.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The decimal comma of the program's Russian text.
constexpr char DecimalComma = ',';

// Rows of cells written with each column as wide as its widest cell, numbers to the right.
void WriteTable(std::string& Text, const std::vector<std::vector<std::string>>& Rows,
                const std::string& Indent) {
    // Measured with DisplayWidth, not size(): a Cyrillic letter takes two bytes in UTF-8, so
    // padding by bytes would push the columns out of line.
    std::vector<std::size_t> Widths;
    for (const auto& Row : Rows) {
        Widths.resize(std::max(Widths.size(), Row.size()), 0);
        for (std::size_t Column = 0; Column < Row.size(); ++Column)
            Widths[Column] = std::max(Widths[Column], DisplayWidth(Row[Column]));
    }
    for (const auto& Row : Rows) {
        Text += Indent;
        for (std::size_t Column = 0; Column < Row.size(); ++Column) {
            // Widths holds the column's maximum, so this unsigned difference cannot wrap.
            const std::size_t Pad = Widths[Column] - DisplayWidth(Row[Column]);
            if (Column == 0) {
                Text += Row[Column];
                Text.append(Pad, ' ');
            } else {
                Text += "  ";
                Text.append(Pad, ' ');
                Text += Row[Column];
            }
        }
        // A row with only the first column would end in its padding. The '\n' of the row before
        // stops this loop.
        while (!Text.empty() && Text.back() == ' ')
            Text.pop_back();
        Text += '\n';
    }
}

} // namespace

std::string PlanCraftTitle(const TCalcRequest& Craft) {
    return Craft.Recipe->ServerType + "/" + Craft.Recipe->Name + ", готово " +
           ExactDecimalToStr(Craft.AlreadyDone, DecimalComma) + " %";
}

std::int64_t PlanBoughtCost(const TCalcRequest& Craft, const TPlanVariant& Variant, std::size_t Reg) {
    // A row past the end of Prices falls back on the recipe's own unit cost.
    const std::int32_t Price =
        Reg < Craft.Prices.size() ? Craft.Prices[Reg] : CalcUnitCost(*Craft.Recipe, Craft.Recipe->Regs[Reg]);
    // Only bought units are priced: with 52 units, 40 of them from stock, 12 are.
    return ClampCost(CalcCostOfUnits(Variant.Counts[Reg] - Variant.FromStock[Reg], Price));
}

std::string PlanText(const TPlanRequest& Plan, const TPlanAnswer& Answer) {
    std::string Text;
    // Stops at the shorter list, so crafts without a variant are left out.
    for (std::size_t k = 0; k < Plan.Crafts.size() && k < Answer.Variants.size(); ++k) {
        const TCalcRequest& Craft = Plan.Crafts[k];
        const TPlanVariant& Variant = Answer.Variants[k];
        Text += "Крафт " + std::to_string(k + 1) + ": " + PlanCraftTitle(Craft) + "\n";
        std::vector<std::vector<std::string>> Rows{
            {"Реагент", "Единиц", "Из запаса", "Докупить", "Стоимость"}};
        for (std::size_t Reg = 0; Reg < Variant.Counts.size(); ++Reg)
            Rows.push_back({Craft.Recipe->Regs[Reg].RegName, std::to_string(Variant.Counts[Reg]),
                            std::to_string(Variant.FromStock[Reg]),
                            std::to_string(Variant.Counts[Reg] - Variant.FromStock[Reg]),
                            std::to_string(PlanBoughtCost(Craft, Variant, Reg))});
        WriteTable(Text, Rows, "  ");
        Text += "  Единиц: " + std::to_string(Variant.Units) +
                ", стоимость: " + std::to_string(Variant.Cost) +
                ", потеря: " + ExactDecimalToStr(Variant.Loss, DecimalComma) + " %\n\n";
    }
    Text += "Список покупок\n";
    std::vector<std::vector<std::string>> Rows{{"Реагент", "Нужно", "Из запаса", "Докупить", "Стоимость"}};
    for (const TPlanPurchase& Line : Answer.Purchases)
        Rows.push_back({Line.Name, std::to_string(Line.Needed), std::to_string(Line.FromStock),
                        std::to_string(Line.ToBuy), std::to_string(Line.Cost)});
    WriteTable(Text, Rows, "  ");
    Text += "Итого: единиц " + std::to_string(Answer.Units) + ", докупить на " + std::to_string(Answer.Cost) +
            ".";
    return Text;
}

// Craft 2 is printed as "Крафт 3", the number PlanText gives the same craft.
std::string PlanImpossibleLine(const TPlanRequest& Plan, std::size_t Craft, const std::string& Why) {
    return "Крафт " + std::to_string(Craft + 1) + " (" + PlanCraftTitle(Plan.Crafts[Craft]) +
           ") не завершить. " + Why;
}
