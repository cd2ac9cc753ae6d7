#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A paste into the limits editor: lines of numbers, as a spreadsheet copies a column, going down from
// a cell. Fields of a line after the first (between tabs, or blanks where the text has no tab) go to
// the next input columns to the right: a block copied from a sheet fills limits, stocks and prices
// at once. Lines and fields past the editor's last row or column are left out.

// The columns a player types in, left to right.
enum class TInputColumn { Limit, Stock, Price };
inline constexpr std::size_t InputColumnCount = 3;

struct TPastedCell {
    std::size_t Row;
    TInputColumn Column;
    std::string Text;
};

// The cells Text fills from Row and Column down, for a recipe whose reagent rows are named RegNames,
// each checked as the calculation checks its input: a limit a whole number, a stock one of 0 or more
// or empty, a price a whole number or empty (the configuration's). The first value refused throws
// std::runtime_error with the player's message naming it, its line and its reagent; nothing is then
// to be filled. A text of no value at all fills nothing.
std::vector<TPastedCell> PastedCells(const std::string& Text, std::size_t Row, TInputColumn Column,
                                     const std::vector<std::string>& RegNames);
