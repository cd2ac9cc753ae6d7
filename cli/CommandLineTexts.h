#pragma once

#include <CLI/CLI.hpp>
#include <initializer_list>

// CLI11 has English texts of its own: the headings of a help, its help flag, its parse errors. These
// put them in Russian, as everything else the checker says.

// Call on the application once its commands are added.
void UseRussianCommandLineTexts(CLI::App& App);

// A check that a value is one of Values, refusing it in Russian (CLI::IsMember would in English).
CLI::Validator OneOf(std::initializer_list<const char*> Values);
