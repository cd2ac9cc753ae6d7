#pragma once

#include "core/VerInfoTxtFormat.h"

#include <string>

// The program's version and its one-line description, as the About dialog, the version resource and
// quillforge-cli --version give them.

// Sets the numbers of a version formatter to the program's version.
void SetProgramVersion(TVerInfoTxtFormat& VerInfo);
// The version text: "0.1.0 Alpha, revision: 61".
std::string ProgramVersionText();
// "Калькулятор крафта для Велимории".
extern const char* const ProgramDescription;
