#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// A sort as --sort names it: "total", "cost", "loss" or "reg:I" (reagent I, from 0), each with
// ":desc" appended for descending order; Column is the results' column it orders by.
struct TSortRequest {
    std::size_t Column;
    bool Descending;
};
std::optional<TSortRequest> ParseSortKey(std::string_view Text);

// The keys ParseSortKey reads, for the help and the complaints about a key.
extern const char* const SortKeysHelp;
