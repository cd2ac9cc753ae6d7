#pragma once

#include "platform/ExactDecimal.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Text <-> number conversions with the rules the program's files and inputs were written for.

// Text to a 32-bit signed integer: leading blanks and tabs skipped, optional '+' or '-', then an
// optional base prefix ('$', 'x', 'X', "0x", "0X" hexadecimal, '%' binary, '&' octal), then digits
// of that base only, within the 32-bit range. Anything else (trailing blanks included) fails.
std::optional<std::int32_t> TryStrToInt(const std::string& S);
// As TryStrToInt; failure throws std::runtime_error("\"<S>\" is an invalid integer").
std::int32_t StrToInt(const std::string& S);

// Text to a 64-bit float, correctly rounded, with the decimal separator of the process-wide
// number format. Blanks around the number are ignored; an optional sign and exponent are read.
// A thousands separator (unless it is the decimal separator itself, as when the loader's ','
// meets an English locale), a point when the decimal separator is not a point, or anything that
// is not a finite number fails. A value too small for a double reads as zero.
std::optional<double> TryStrToFloat(const std::string& S);
// As TryStrToFloat; failure throws std::runtime_error("\"<S>\" is an invalid float").
double StrToFloat(const std::string& S);

// Text to an exact decimal, read as TryStrToFloat reads it (blanks, sign, exponent, the process-wide
// separator). NotExact: a number that the exact frame cannot hold, with more than
// TExactDecimal::MaxPlaces decimal places or nine digits before the separator.
struct TExactDecimalText {
    enum class TStatus : std::uint8_t { Exact, NotANumber, NotExact };
    TStatus Status = TStatus::NotANumber;
    TExactDecimal Value;
};
TExactDecimalText TryStrToExactDecimal(const std::string& S);
// As TryStrToExactDecimal; what is no number throws StrToFloat's error, a number beyond the frame
// std::runtime_error with a message for the player that says which numbers can be calculated with.
TExactDecimal StrToExactDecimal(const std::string& S);

// General format: rounded to 15 significant digits, written without exponent when the decimal
// exponent is in -5..14 (trailing zeros and a bare separator dropped), otherwise as mantissa,
// 'E', '-' for a negative exponent and the exponent's digits ("1,5E-7"). Uses the process-wide
// decimal separator.
std::string FloatToStrGeneral(double Value);

// The shortest text that reads back to the same double, with a point: for machine-readable output.
std::string FloatToStrRoundTrip(double Value);
// The same text written into a buffer of at least FloatRoundTripMaxLength bytes, without allocating:
// for long lists. Returns the end of the text.
constexpr std::size_t FloatRoundTripMaxLength = 32;
char* FloatToCharsRoundTrip(char* Buffer, double Value);
