// Text to number on arbitrary bytes: integers against a plain decimal reading, floats against the C
// library's correctly rounded strtod, and the form checks the loader runs first against the
// conversions they guard.

#include "fuzz/FuzzCheck.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "recipes/LCLAnIniFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

std::size_t SkipBlanks(const std::string& S, std::size_t I) {
    while (I < S.size() && IsBlank(S[I]))
        ++I;
    return I;
}

std::size_t SkipDigits(const std::string& S, std::size_t I) {
    while (I < S.size() && IsDigit(S[I]))
        ++I;
    return I;
}

bool SameBits(double A, double B) {
    std::uint64_t BitsA = 0;
    std::uint64_t BitsB = 0;
    std::memcpy(&BitsA, &A, sizeof A);
    std::memcpy(&BitsB, &B, sizeof B);
    return BitsA == BitsB;
}

// Blanks, an optional sign and decimal digits only: the value, or nothing outside the 32-bit range.
// Decimal tells whether S has that form at all.
std::optional<std::int32_t> ReferenceDecimal(const std::string& S, bool& Decimal) {
    std::size_t I = SkipBlanks(S, 0);
    const bool Negative = I < S.size() && S[I] == '-';
    if (I < S.size() && (S[I] == '-' || S[I] == '+'))
        ++I;
    Decimal = I < S.size() && SkipDigits(S, I) == S.size();
    if (!Decimal)
        return std::nullopt;
    while (I + 1 < S.size() && S[I] == '0')
        ++I;
    if (S.size() - I > 10)
        return std::nullopt;
    std::int64_t Magnitude = 0;
    for (; I < S.size(); ++I)
        Magnitude = Magnitude * 10 + (S[I] - '0');
    const std::int64_t Value = Negative ? -Magnitude : Magnitude;
    if (Value < INT32_MIN || Value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(Value);
}

// Whether a base prefix follows the blanks and the sign.
bool HasBasePrefix(const std::string& S) {
    std::size_t I = SkipBlanks(S, 0);
    if (I < S.size() && (S[I] == '-' || S[I] == '+'))
        ++I;
    if (I >= S.size())
        return false;
    const char C = S[I];
    return C == '$' || C == 'x' || C == 'X' || C == '%' || C == '&' ||
           (C == '0' && I + 1 < S.size() && (S[I + 1] == 'x' || S[I + 1] == 'X'));
}

void CheckInteger(const std::string& S) {
    const std::optional<std::int32_t> Value = TryStrToInt(S);
    bool Decimal = false;
    const std::optional<std::int32_t> Reference = ReferenceDecimal(S, Decimal);
    if (Decimal)
        FuzzCheck(Value == Reference, "TryStrToInt reads decimal text as decimal");
    else if (Value)
        FuzzCheck(HasBasePrefix(S), "TryStrToInt accepts other text only after a base prefix");
    if (IsIntegerText(S))
        FuzzCheck(Decimal, "IsIntegerText passes decimal text only");
    if (Value)
        FuzzCheck(TryStrToInt(std::to_string(*Value)) == Value,
                  "an integer reads back from its decimal text");
}

// Blanks, a sign, digits with an optional point, an optional exponent, blanks: the form strtod and
// TryStrToFloat (with a point as separator) both read. Stripped is S without the blanks.
bool IsPlainFloatText(const std::string& S, std::string& Stripped) {
    std::size_t I = SkipBlanks(S, 0);
    const std::size_t Begin = I;
    if (I < S.size() && (S[I] == '-' || S[I] == '+'))
        ++I;
    const std::size_t IntegerStart = I;
    I = SkipDigits(S, I);
    bool Digits = I > IntegerStart;
    if (I < S.size() && S[I] == '.') {
        const std::size_t FractionStart = ++I;
        I = SkipDigits(S, I);
        Digits = Digits || I > FractionStart;
    }
    if (!Digits)
        return false;
    if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
        ++I;
        if (I < S.size() && (S[I] == '-' || S[I] == '+'))
            ++I;
        const std::size_t ExponentStart = I;
        I = SkipDigits(S, I);
        if (I == ExponentStart)
            return false;
    }
    const std::size_t End = I;
    if (SkipBlanks(S, I) != S.size())
        return false;
    Stripped = S.substr(Begin, End - Begin);
    return true;
}

void CheckFloatReadsBack(double Value) {
    const TNumberFormat Saved = ProcessNumberFormat();
    ProcessNumberFormat() = {'.', ","};
    const std::optional<double> Again = TryStrToFloat(FloatToStrRoundTrip(Value));
    ProcessNumberFormat() = Saved;
    FuzzCheck(Again && SameBits(*Again, Value), "a float reads back from its round-trip text");
}

void CheckFloat(const std::string& S) {
    ProcessNumberFormat() = {'.', ","};
    const std::optional<double> Point = TryStrToFloat(S);
    if (Point) {
        FuzzCheck(std::isfinite(*Point), "TryStrToFloat gives finite numbers only");
        CheckFloatReadsBack(*Point);
    }
    std::string Stripped;
    if (IsPlainFloatText(S, Stripped)) {
        errno = 0;
        char* End = nullptr;
        const double Reference = std::strtod(Stripped.c_str(), &End);
        FuzzCheck(End == Stripped.c_str() + Stripped.size(), "strtod reads the plain form");
        if (std::isinf(Reference))
            FuzzCheck(!Point, "TryStrToFloat refuses what is too large");
        else
            FuzzCheck(Point && SameBits(*Point, Reference), "TryStrToFloat rounds as strtod does");
    }

    // The loader's comma, once in an English locale (the thousands separator is then the decimal
    // one) and once in a locale with a no-break space for thousands.
    for (const TNumberFormat& Format : {TNumberFormat{',', ","}, TNumberFormat{',', "\xC2\xA0"}}) {
        ProcessNumberFormat() = Format;
        const std::optional<double> Comma = TryStrToFloat(S);
        if (Comma) {
            FuzzCheck(std::isfinite(*Comma), "TryStrToFloat gives finite numbers only");
            CheckFloatReadsBack(*Comma);
        }
        if (S.find_first_of(".,") == std::string::npos && S.find("\xC2\xA0") == std::string::npos)
            FuzzCheck(Comma.has_value() == Point.has_value() && (!Comma || SameBits(*Comma, *Point)),
                      "text without separators reads the same under either separator");
        // What IsFloatText lets through is converted, unless it has no digit ("NAN", a lone
        // separator) or is too large for a double.
        if (IsFloatText(S) && S.find_first_of("0123456789") != std::string::npos && !Comma) {
            const std::size_t IntegerStart = S.find_first_not_of("-0");
            const std::size_t IntegerEnd = S.find(',');
            const std::size_t IntegerDigits =
                IntegerStart == std::string::npos || IntegerStart >= std::min(IntegerEnd, S.size())
                    ? 0
                    : std::min(IntegerEnd, S.size()) - IntegerStart;
            FuzzCheck(IntegerDigits >= 309, "IsFloatText text converts unless it is too large");
        }
    }
    ProcessNumberFormat() = {'.', ","};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string S(reinterpret_cast<const char*>(Data), Size);
    CheckInteger(S);
    CheckFloat(S);
    return 0;
}
