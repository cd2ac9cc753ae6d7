#pragma once

#include <cstdint>
#include <string>

class TCraftCalcEngine;

// Digits in groups of three apart by blanks, as counts are written for people ("744 972").
std::string GroupedDigits(const std::string& Digits);
std::string GroupedCount(std::uint64_t Count);
// A count for people: two significant digits, thousands apart by blanks ("2 900 000 000"), and
// beyond trillions a power of ten ("3,4 × 10^40").
std::string RoughCount(double Count);

// One line about the engine's answer for a person: how many variants the list holds and how many of
// them are non-optimal (hidden or shown, as ShowBad says), or, for an empty answer, why there is none.
// For a list of the best variants only: how many of how many are shown, and by which column.
std::string AnswerSummary(const TCraftCalcEngine& Engine, bool ShowBad);
