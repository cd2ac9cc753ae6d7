#pragma once

#include "recipes/QFR_ConfigCheck.h"

#include <string>

// The words of a check of config.ini, the same in the checker's output and the window's list of what
// keeps a file from being read again.

// "<Path>:<line>: message", the line left out where the problem has none, "предупреждение: " before a
// warning's message.
std::string ConfigProblemLine(const std::string& Path, const RConfigProblem& Problem);
// Whether the file is accepted, what it holds if it is, and how many errors and warnings it has.
std::string ConfigCheckSummary(const RConfigCheck& Check);
