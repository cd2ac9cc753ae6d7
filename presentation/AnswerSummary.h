#pragma once

#include <string>

class TCraftCalcEngine;

// One line about the engine's answer for a person: how many variants the list holds and how many of
// them are non-optimal (hidden or shown, as ShowBad says), or, for an empty answer, why there is none.
// For a list of the best variants only: how many of how many are shown, and by which column.
std::string AnswerSummary(const TCraftCalcEngine& Engine, bool ShowBad);
