#pragma once

#include "recipes/QFR_Settings.h"

#include <cstddef>
#include <string>
#include <vector>

// The checker of config.ini: every problem of a file in one run, where the program's own load stops
// at the first bad record.

enum class EConfigSeverity { Error, Warning };

struct RConfigProblem {
    EConfigSeverity Severity = EConfigSeverity::Error;
    RConfigPlace Place;
    // An error's text is the loader's message; a warning's is a short sentence of its own.
    std::string Message;
};

struct RConfigCheck {
    // Whether the program would load the file; warnings do not change it.
    bool Accepted = false;
    // The errors in the order the loader reads the file, so the first ones are exactly what the
    // program shows for it, then the warnings in the same order. A problem that ends the reading of
    // the file (no file, unknown format or version) is the only error.
    std::vector<RConfigProblem> Problems;
    // What the program would hold; meaningful when the file is accepted.
    std::size_t Reagents = 0;
    std::size_t Recipes = 0;
    std::size_t Rows = 0;

    std::size_t Count(EConfigSeverity Severity) const;
};

RConfigCheck CheckConfigFile(const std::string& FileName);
