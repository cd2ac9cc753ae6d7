/*
 * Turns text into integers, doubles and exact decimals, and doubles back into text. The double and
 * exact parsers share ReadNumberText, which checks the form and splits it into sign, digits and
 * exponent; each then builds its own value from the parts. The Try functions report bad text in
 * their result, and their throwing counterparts wrap them. Reading decimals and FloatToStrGeneral
 * follow the process-wide separator, while the round-trip form does not.
 */
#include "platform/NumberConversion.h"

#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace {

// The digit's value in any base up to 16, or 16 for a character that is no digit at all.
unsigned DigitValue(char C) {
    if (IsAsciiDigit(C))
        return static_cast<unsigned>(C - '0');
    if (C >= 'a' && C <= 'f')
        return static_cast<unsigned>(C - 'a' + 10);
    if (C >= 'A' && C <= 'F')
        return static_cast<unsigned>(C - 'A' + 10);
    // No base used here exceeds 16, so the caller's single test against the base turns away
    // foreign characters and digits too large for it alike.
    return 16;
}

// The decimal exponent of the first non-zero digit of a mantissa that has one, with the written
// exponent added; exponents of any length saturate far beyond what a double can hold.
std::int64_t LeadingDigitExponent(std::string_view IntegerDigits, std::string_view FractionDigits,
                                  bool NegativeExponent, std::string_view ExponentDigits) {
    std::int64_t Lead = 0;
    // The result counts from the units digit: 12.5 gives 1, while 0.05 has its first non-zero
    // fraction digit at index 1 and gives -2.
    const std::size_t IntegerNonZero = IntegerDigits.find_first_not_of('0');
    if (IntegerNonZero != std::string_view::npos)
        Lead = static_cast<std::int64_t>(IntegerDigits.size() - IntegerNonZero) - 1;
    else
        Lead = -static_cast<std::int64_t>(FractionDigits.find_first_not_of('0')) - 1;

    constexpr std::int64_t Saturation = 1'000'000'000;
    std::int64_t Exponent = 0;
    for (const char C : ExponentDigits) {
        Exponent = Exponent * 10 + (C - '0');
        // Stopping at the cap keeps the accumulator within 64 bits however long the exponent is.
        if (Exponent > Saturation) {
            Exponent = Saturation;
            break;
        }
    }
    return Lead + (NegativeExponent ? -Exponent : Exponent);
}

} // namespace

// Reads optional blanks, a sign, a base prefix and digits, in that order, so "-$10" is -16. Unlike
// the decimal parsers, it refuses blanks after the number.
std::optional<std::int32_t> TryStrToInt(const std::string& S) {
    std::size_t I = 0;
    while (I < S.size() && IsAsciiBlank(S[I]))
        ++I;

    bool Negative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }

    // "$1F", "x1F" and "0x1F" give 31, "%101" gives 5 and "&17" gives 15. A leading zero alone
    // does not change the base: "017" is 17.
    unsigned Base = 10;
    if (I < S.size()) {
        const char C = S[I];
        if (C == '$' || C == 'x' || C == 'X') {
            Base = 16;
            ++I;
        } else if (C == '0' && I + 1 < S.size() && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
            Base = 16;
            I += 2;
        } else if (C == '%') {
            Base = 2;
            ++I;
        } else if (C == '&') {
            Base = 8;
            ++I;
        }
    }

    // Text that ends after its blanks, sign or prefix, such as "-" or "0x", has no digits and is
    // no number.
    if (I == S.size())
        return std::nullopt;

    // The magnitude may reach 2^31 for a negative number; anything beyond stops the scan early so
    // the accumulator never overflows however many digits follow.
    constexpr std::uint64_t Limit = 2147483648u;
    std::uint64_t Magnitude = 0;
    for (; I < S.size(); ++I) {
        const unsigned Digit = DigitValue(S[I]);
        if (Digit >= Base)
            return std::nullopt;
        Magnitude = Magnitude * Base + Digit;
        // The limit holds for each base, so "$FFFFFFFF" is refused and does not wrap round to -1.
        if (Magnitude > Limit)
            return std::nullopt;
    }

    // The sign is applied in 64 bits because 2^31 has no positive 32-bit form; "-2147483648" is
    // thus accepted, and the same digits without the minus are refused below.
    if (Negative)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(Magnitude));
    if (Magnitude == Limit)
        return std::nullopt;
    return static_cast<std::int32_t>(Magnitude);
}

std::int32_t StrToInt(const std::string& S) {
    if (const auto Value = TryStrToInt(S))
        return *Value;
    throw std::runtime_error("\"" + S + "\" is an invalid integer");
}

namespace {

// A number as written: sign, digits around the separator, exponent.
struct TNumberText {
    bool Negative = false;
    // The views point into the string given to ReadNumberText, so that string must outlive them.
    std::string_view IntegerDigits;
    std::string_view FractionDigits;
    bool NegativeExponent = false;
    std::string_view ExponentDigits;
};

// The form both conversions to numbers read, with the process-wide separator.
std::optional<TNumberText> ReadNumberText(const std::string& S) {
    const TNumberFormat& Format = ProcessNumberFormat();
    const char Separator = Format.DecimalSeparator;

    std::size_t Begin = 0;
    std::size_t End = S.size();
    while (Begin < End && IsAsciiBlank(S[Begin]))
        ++Begin;
    while (End > Begin && IsAsciiBlank(S[End - 1]))
        --End;
    const std::string_view Text(S.data() + Begin, End - Begin);

    // When the loader switches the decimal separator to the user's thousands separator, the
    // decimal meaning wins; otherwise "2,5" could never be read in an English locale.
    const std::string& Thousands = Format.ThousandSeparator;
    // Grouped numbers are refused, not joined: with a blank for thousands, "1 000" is no number.
    if (!Thousands.empty() && Thousands != std::string(1, Separator) &&
        Text.find(Thousands) != std::string_view::npos)
        return std::nullopt;

    TNumberText Number;
    std::size_t I = 0;
    Number.Negative = I < Text.size() && Text[I] == '-';
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
        ++I;
    const std::size_t IntegerStart = I;
    while (I < Text.size() && IsAsciiDigit(Text[I]))
        ++I;
    Number.IntegerDigits = Text.substr(IntegerStart, I - IntegerStart);
    if (I < Text.size() && Text[I] == Separator) {
        const std::size_t FractionStart = ++I;
        while (I < Text.size() && IsAsciiDigit(Text[I]))
            ++I;
        Number.FractionDigits = Text.substr(FractionStart, I - FractionStart);
    }
    // Digits on one side are enough: with a comma as separator, "5," and ",5" pass and "," alone
    // does not. Words such as "inf" and "nan" end here too.
    if (Number.IntegerDigits.empty() && Number.FractionDigits.empty())
        return std::nullopt;
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        ++I;
        if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) {
            Number.NegativeExponent = Text[I] == '-';
            ++I;
        }
        const std::size_t ExponentStart = I;
        while (I < Text.size() && IsAsciiDigit(Text[I]))
            ++I;
        Number.ExponentDigits = Text.substr(ExponentStart, I - ExponentStart);
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (Number.ExponentDigits.empty())
            return std::nullopt;
    }
    // Whatever is left over, such as a second separator or a unit, spoils the whole text; no
    // leading part is accepted.
    if (I != Text.size())
        return std::nullopt;
    return Number;
}

} // namespace

std::optional<double> TryStrToFloat(const std::string& S) {
    const std::optional<TNumberText> Number = ReadNumberText(S);
    if (!Number)
        return std::nullopt;
    const auto& [Negative, IntegerDigits, FractionDigits, NegativeExponent, ExponentDigits] = *Number;

    // std::from_chars reads one fixed form and needs no locale, so the text is rewritten in it.
    std::string Canonical;
    Canonical.reserve(S.size() + 3);
    // A plus sign is dropped, because std::from_chars does not accept one before the number.
    if (Negative)
        Canonical += '-';
    Canonical += IntegerDigits.empty() ? std::string_view("0") : IntegerDigits;
    if (!FractionDigits.empty()) {
        Canonical += '.';
        Canonical += FractionDigits;
    }
    if (!ExponentDigits.empty()) {
        Canonical += NegativeExponent ? "e-" : "e";
        Canonical += ExponentDigits;
    }

    double Value = 0;
    const char* First = Canonical.data();
    const char* Last = First + Canonical.size();
    const auto [Ptr, Error] = std::from_chars(First, Last, Value, std::chars_format::general);
    // The same error reports values too large and too small, so the position of the leading digit
    // tells them apart: "1e400" gives 400 and is refused, "1e-400" gives -400 and becomes zero.
    if (Error == std::errc::result_out_of_range) {
        // Too large is no finite number; too small reads as a zero of the text's sign.
        if (LeadingDigitExponent(IntegerDigits, FractionDigits, NegativeExponent, ExponentDigits) >= 0)
            return std::nullopt;
        return Negative ? -0.0 : 0.0;
    }
    if (Error != std::errc() || Ptr != Last || !std::isfinite(Value))
        return std::nullopt;
    return Value;
}

TExactDecimalText TryStrToExactDecimal(const std::string& S) {
    const std::optional<TNumberText> Number = ReadNumberText(S);
    if (!Number)
        return {TExactDecimalText::TStatus::NotANumber, {}};
    // The digits form one integer and Exponent the power of ten that scales it. With a comma as
    // separator, "12,50" starts as 1250 and -2, loses its trailing zero to become 125 and -1, and
    // ends as 125 units at one place.
    std::string Digits(Number->IntegerDigits);
    Digits += Number->FractionDigits;
    const std::size_t Lead = Digits.find_first_not_of('0');
    // Zero is exact whatever its exponent or number of places, and its minus sign is dropped. Past
    // this point Digits holds a non-zero digit.
    if (Lead == std::string::npos)
        return {TExactDecimalText::TStatus::Exact, {}};
    Digits.erase(0, Lead);
    // The decimal exponent of the last digit; exponents of any length saturate far beyond the frame.
    std::int64_t Exponent = 0;
    for (const char C : Number->ExponentDigits) {
        Exponent = std::min<std::int64_t>(Exponent * 10 + (C - '0'), 1'000'000'000);
    }
    if (Number->NegativeExponent)
        Exponent = -Exponent;
    Exponent -= static_cast<std::int64_t>(Number->FractionDigits.size());
    // Needs no test for an empty string, since the first digit is not zero. Dropping zeros before
    // the frame check lets a long text such as 0.10000000000 count as one place.
    while (Digits.back() == '0') {
        Digits.pop_back();
        ++Exponent;
    }
    const std::int64_t Places = std::max<std::int64_t>(-Exponent, 0);
    // Digits before the separator: the frame allows nine.
    const std::int64_t WholeDigits = static_cast<std::int64_t>(Digits.size()) + Exponent;
    // "1e8" has nine whole digits and passes; "1e9" has ten and is NotExact, as is "1e-10" with
    // its ten places.
    if (Places > TExactDecimal::MaxPlaces || WholeDigits > 9)
        return {TExactDecimalText::TStatus::NotExact, {}};
    // At most nine whole digits and nine places remain, so Units stays below 10^18.
    std::int64_t Units = 0;
    for (const char C : Digits)
        Units = Units * 10 + (C - '0');
    // A positive exponent is multiplied out, since Places cannot be negative: "15e2" becomes 1500
    // at no places.
    Units *= PowerOfTen(static_cast<int>(std::max<std::int64_t>(Exponent, 0)));
    return {TExactDecimalText::TStatus::Exact, {Number->Negative ? -Units : Units, static_cast<int>(Places)}};
}

TExactDecimal StrToExactDecimal(const std::string& S) {
    const TExactDecimalText Text = TryStrToExactDecimal(S);
    // Text that is a number but lies outside the frame gets a message of its own, apart from text
    // that is no number.
    if (Text.Status == TExactDecimalText::TStatus::NotExact)
        throw std::runtime_error("Число «" + S +
                                 "» нельзя учесть точно: допускается не более 9 знаков после "
                                 "запятой и меньше 1000000000 по модулю.");
    if (Text.Status != TExactDecimalText::TStatus::Exact)
        throw std::runtime_error("\"" + S + "\" is an invalid float");
    return Text.Value;
}

double StrToFloat(const std::string& S) {
    if (const auto Value = TryStrToFloat(S))
        return *Value;
    throw std::runtime_error("\"" + S + "\" is an invalid float");
}

std::string FloatToStrGeneral(double Value) {
    if (std::isnan(Value))
        return "Nan";
    if (std::isinf(Value))
        return Value > 0 ? "+Inf" : "-Inf";
    // Catches negative zero as well, which would otherwise be written with a minus.
    if (Value == 0)
        return "0";

    // Fifteen significant digits: one before the point and fourteen after, in scientific form.
    char Buffer[64];
    const auto [End, Error] =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::scientific, 14);
    (void)Error; // 64 bytes hold every double in this form
    const std::string_view Text(Buffer, static_cast<std::size_t>(End - Buffer));

    const bool Negative = Text.front() == '-';
    const std::size_t DigitsStart = Negative ? 1 : 0;
    const std::size_t ExponentAt = Text.find('e');

    std::string Digits;
    for (std::size_t I = DigitsStart; I < ExponentAt; ++I)
        if (Text[I] != '.')
            Digits += Text[I];
    // At least one digit stays, as the scientific form below takes Digits[0].
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();

    int Exponent = 0;
    // std::from_chars refuses a plus sign but reads a minus, so only the plus is stepped over:
    // "e+05" gives 5 and "e-05" gives -5.
    std::from_chars(Text.data() + ExponentAt + 1 + (Text[ExponentAt + 1] == '+' ? 1 : 0),
                    Text.data() + Text.size(), Exponent);

    const char Separator = ProcessNumberFormat().DecimalSeparator;
    std::string Result = Negative ? "-" : "";
    // Plain notation serves magnitudes from 0.00001 to below 10^15; the rest take the form with E.
    if (Exponent >= -5 && Exponent <= 14) {
        if (Exponent < 0) {
            Result += '0';
            Result += Separator;
            // 0.00025 has the digits 25 and exponent -4, so three zeros stand between the
            // separator and the digits.
            Result.append(static_cast<std::size_t>(-Exponent - 1), '0');
            Result += Digits;
        } else {
            // 1500 has the digits 15 and exponent 3: four integer digits, two of them zeros to
            // append. 12.5 has the digits 125 and exponent 1, and is split after the second.
            const auto IntegerDigits = static_cast<std::size_t>(Exponent) + 1;
            if (Digits.size() <= IntegerDigits) {
                Result += Digits;
                Result.append(IntegerDigits - Digits.size(), '0');
            } else {
                Result.append(Digits, 0, IntegerDigits);
                Result += Separator;
                Result.append(Digits, IntegerDigits);
            }
        }
        return Result;
    }

    // With a comma as separator, 1.5e-7 becomes "1,5E-7"; a single digit takes no separator, so
    // 1e20 becomes "1E20".
    Result += Digits[0];
    if (Digits.size() > 1) {
        Result += Separator;
        Result.append(Digits, 1);
    }
    Result += 'E';
    Result += std::to_string(Exponent);
    return Result;
}

// Writes the shortest text that reads back as the same double, with a point whatever the
// process-wide separator. Buffer must hold FloatRoundTripMaxLength bytes; no terminating NUL is
// written, so the returned end is what marks the length.
char* FloatToCharsRoundTrip(char* Buffer, double Value) {
    const auto [End, Error] = std::to_chars(Buffer, Buffer + FloatRoundTripMaxLength, Value);
    (void)Error; // the shortest form of a double takes at most 24 bytes
    return End;
}

std::string FloatToStrRoundTrip(double Value) {
    char Buffer[FloatRoundTripMaxLength];
    return std::string(Buffer, FloatToCharsRoundTrip(Buffer, Value));
}
