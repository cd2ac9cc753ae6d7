#pragma once

#include <cstdint>
#include <string>

class TCraftCalcEngine;

// Digits in groups of three apart by blanks, as counts are written for people ("744 972").
std::string GroupedDigits(const std::string& Digits);
std::string GroupedCount(std::uint64_t Count);

// One line about the engine's answer for a person: how many variants the list holds and how many of
// them are non-optimal (hidden or shown, as ShowBad says), or, for an empty answer, why there is none.
std::string AnswerSummary(const TCraftCalcEngine& Engine, bool ShowBad);
