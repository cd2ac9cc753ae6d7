#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A percentage as players and config.ini write it, held exactly: Units × 10^-Places.
//
// 0,1 and 0,3 have no exact binary form: a sum of them formed in binary floating point can fall a
// hair short of the goal (3 × 0,3 + 0,1 gave 0.9999999999999999) or waste a hair less than a whole
// unit, so the calculation works in decimal units instead, as players count.
//
// The frame is fixed so that every calculation stays within integers: at most MaxPlaces decimal
// places and a magnitude below WholeLimit. Any such value, at the places of any calculation, is below
// 10^18 and fits in 64 bits; a count of up to 2^31 units of it, and a sum of such products, in 128.
struct TExactDecimal;
// -1, 0 or 1 as A is below, equal to or above B.
int CompareExact(const TExactDecimal& A, const TExactDecimal& B);

struct TExactDecimal {
    static constexpr int MaxPlaces = 9;
    static constexpr std::int64_t WholeLimit = 1'000'000'000;

    std::int64_t Units = 0;
    int Places = 0;

    // Exact comparisons of the values, whatever places each has. (Spelled out rather than <=>: Qt's
    // moc reads the headers of the window's models and cannot parse <compare>.)
    friend bool operator==(const TExactDecimal& A, const TExactDecimal& B) { return CompareExact(A, B) == 0; }
    friend bool operator!=(const TExactDecimal& A, const TExactDecimal& B) { return CompareExact(A, B) != 0; }
    friend bool operator<(const TExactDecimal& A, const TExactDecimal& B) { return CompareExact(A, B) < 0; }
    friend bool operator<=(const TExactDecimal& A, const TExactDecimal& B) { return CompareExact(A, B) <= 0; }
    friend bool operator>(const TExactDecimal& A, const TExactDecimal& B) { return CompareExact(A, B) > 0; }
    friend bool operator>=(const TExactDecimal& A, const TExactDecimal& B) { return CompareExact(A, B) >= 0; }
    friend constexpr TExactDecimal operator-(const TExactDecimal& Value) {
        return {-Value.Units, Value.Places};
    }
};

namespace ExactDecimalDetail {
inline constexpr auto PowersOfTen = [] {
    std::array<std::int64_t, 19> Powers{1};
    for (std::size_t i = 1; i < Powers.size(); ++i)
        Powers[i] = Powers[i - 1] * 10;
    return Powers;
}();
} // namespace ExactDecimalDetail

// 10^Exponent for Exponent in 0..18 (1 below 0). From a table: the places of a value are known only at
// run time, and a loop of multiplications per conversion showed in lists of millions.
constexpr std::int64_t PowerOfTen(int Exponent) {
    return Exponent <= 0 ? 1 : ExactDecimalDetail::PowersOfTen[static_cast<std::size_t>(Exponent)];
}

// The value in units of 10^-Places; Places must be at least its significant places (trailing zeros
// may be dropped) and the result within 64 bits, as it is for every value of the frame up to 9 places.
constexpr std::int64_t UnitsAt(const TExactDecimal& Value, int Places) {
    return Places >= Value.Places ? Value.Units * PowerOfTen(Places - Value.Places)
                                  : Value.Units / PowerOfTen(Value.Places - Places);
}

// The fewest places that hold Value: trailing zeros do not count.
int SignificantPlaces(const TExactDecimal& Value);

// Whether the value lies within the frame above.
bool IsInExactFrame(const TExactDecimal& Value);

// The nearest double, for estimates and for what only looks at the size of a value.
double ToDouble(const TExactDecimal& Value);

// The exact value with Separator before the decimals, without trailing zeros: "0", "0,1", "-2,5", "15".
std::string ExactDecimalToStr(const TExactDecimal& Value, char Separator);
// The same into a buffer of at least ExactDecimalMaxLength bytes, without allocating; returns the end.
constexpr std::size_t ExactDecimalMaxLength = 48;
char* ExactDecimalToChars(char* Buffer, const TExactDecimal& Value, char Separator);

// Exact literals for code and tests: 2.5_dec is exactly two and a half, 0.1_dec exactly a tenth.
namespace ExactDecimalLiterals {
consteval TExactDecimal operator""_dec(const char* Text) {
    TExactDecimal Value;
    bool Fraction = false;
    for (const char* C = Text; *C != '\0'; ++C) {
        if (*C == '.') {
            Fraction = true;
            continue;
        }
        if (*C == '\'')
            continue;
        if (*C < '0' || *C > '9')
            throw "only plain decimal literals";
        Value.Units = Value.Units * 10 + (*C - '0');
        if (Fraction)
            ++Value.Places;
    }
    if (Value.Places > TExactDecimal::MaxPlaces || Value.Units >= PowerOfTen(18))
        throw "outside the exact frame";
    return Value;
}
} // namespace ExactDecimalLiterals
