#pragma once

#include "platform/ExactDecimal.h"

#include <cstdint>
#include <string>

// The values the commands read from their options, converted as the window converts its fields.

// A value of the command line that cannot be used: its message goes to standard error, and the exit
// status says the command line was wrong.
struct TUsageError {
    std::string Message;
};

// A malformed number is a usage error naming Option.
std::int32_t ConvertWholeNumber(const std::string& Option, const std::string& Text);
// The percentage done, with the comma the text table prints, and with a point as well, as scripts
// have written it.
TExactDecimal ConvertDone(const std::string& Option, const std::string& Text);
