// Float to text on arbitrary doubles: the round-trip text reads back to the same bits, and the
// general format shows the same 15 significant digits as printf, in its own layout, and reads back
// within that precision.

#include "fuzz/FuzzCheck.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// The significant digits (no trailing zeros) and the decimal exponent of the first digit.
struct TShownNumber {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

TShownNumber PrintfDigits(double Value) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.14e", Value);
    TShownNumber Shown;
    const char* P = Buffer;
    if (*P == '-') {
        Shown.Negative = true;
        ++P;
    }
    for (; *P != 'e'; ++P)
        if (IsDigit(*P))
            Shown.Digits += *P;
    Shown.Exponent = std::atoi(P + 1);
    while (Shown.Digits.size() > 1 && Shown.Digits.back() == '0')
        Shown.Digits.pop_back();
    return Shown;
}

// Reads the general format's layout, checking it on the way: "-"? digits ("," digits)? ("E" "-"? digits)?,
// no needless zeros, the exponent form exactly outside -5..14.
TShownNumber ReadGeneral(const std::string& Text, char Separator) {
    TShownNumber Shown;
    std::size_t I = 0;
    if (I < Text.size() && Text[I] == '-') {
        Shown.Negative = true;
        ++I;
    }
    std::string Integer;
    while (I < Text.size() && IsDigit(Text[I]))
        Integer += Text[I++];
    FuzzCheck(!Integer.empty(), "a digit before the separator");
    FuzzCheck(Integer.size() == 1 || Integer[0] != '0', "no leading zero");
    std::string Fraction;
    if (I < Text.size() && Text[I] == Separator) {
        ++I;
        while (I < Text.size() && IsDigit(Text[I]))
            Fraction += Text[I++];
        FuzzCheck(!Fraction.empty() && Fraction.back() != '0', "no bare separator, no trailing zero");
    }
    bool HasExponent = false;
    int Written = 0;
    if (I < Text.size() && Text[I] == 'E') {
        HasExponent = true;
        ++I;
        const bool NegativeExponent = I < Text.size() && Text[I] == '-';
        if (NegativeExponent)
            ++I;
        FuzzCheck(I < Text.size() && Text[I] != '0', "exponent without sign or leading zero");
        while (I < Text.size() && IsDigit(Text[I]))
            Written = Written * 10 + (Text[I++] - '0');
        Written = NegativeExponent ? -Written : Written;
        FuzzCheck(Integer.size() == 1 && Integer != "0",
                  "a mantissa has one non-zero digit before the separator");
    }
    FuzzCheck(I == Text.size(), "nothing else in the text");

    const std::string All = Integer + Fraction;
    const std::size_t First = All.find_first_not_of('0');
    FuzzCheck(First != std::string::npos, "zero is handled before the layout");
    Shown.Digits = All.substr(First);
    while (Shown.Digits.size() > 1 && Shown.Digits.back() == '0')
        Shown.Digits.pop_back();
    Shown.Exponent = HasExponent ? Written : static_cast<int>(Integer.size()) - 1 - static_cast<int>(First);
    FuzzCheck(HasExponent == (Shown.Exponent < -5 || Shown.Exponent > 14), "exponent form outside -5..14");
    return Shown;
}

void CheckGeneral(double Value, char Separator) {
    ProcessNumberFormat() = {Separator, Separator == ',' ? " " : ","};
    const std::string Text = FloatToStrGeneral(Value);
    if (Value == 0) {
        FuzzCheck(Text == "0", "zero is 0");
        return;
    }
    const TShownNumber Shown = ReadGeneral(Text, Separator);
    const TShownNumber Expected = PrintfDigits(Value);
    FuzzCheck(Shown.Negative == Expected.Negative && Shown.Digits == Expected.Digits &&
                  Shown.Exponent == Expected.Exponent,
              "the digits printf shows with 15 significant digits");

    const std::optional<double> Back = TryStrToFloat(Text);
    // Rounding up to 15 digits can leave the range of a double at its very top.
    if (!Back) {
        FuzzCheck(std::fabs(Value) > 1.7976931348623e308, "the general format reads back");
        return;
    }
    const double Tolerance = std::fabs(Value) * 5.2e-15 + std::numeric_limits<double>::denorm_min();
    FuzzCheck(std::fabs(*Back - Value) <= Tolerance, "the general format reads back within 15 digits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    // Every eight bytes are one double; a short tail is padded with zero bytes.
    for (std::size_t Offset = 0; Offset < Size; Offset += sizeof(double)) {
        double Value = 0;
        std::memcpy(&Value, Data + Offset, std::min(sizeof Value, Size - Offset));
        if (!std::isfinite(Value)) {
            FloatToStrGeneral(Value);
            FloatToStrRoundTrip(Value);
            continue;
        }
        ProcessNumberFormat() = {'.', ","};
        const std::optional<double> Back = TryStrToFloat(FloatToStrRoundTrip(Value));
        FuzzCheck(Back && SameBits(*Back, Value), "the round-trip text reads back to the same bits");
        CheckGeneral(Value, '.');
        CheckGeneral(Value, ',');
    }
    return 0;
}
