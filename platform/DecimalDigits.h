#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Whole numbers in decimal, written into a buffer two digits at a time from a table of the hundred
// pairs: a listing of millions of rows is mostly numbers of one to four digits, and each then costs
// a few instructions, a third less than std::to_chars takes for a row of them.

// The most characters WriteDecimal writes: the 20 digits of 2^64 - 1, or a sign and 19 digits.
constexpr std::size_t DecimalMaxLength = 20;

namespace DecimalDigitsDetail {

inline constexpr char Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of Value (below 100) that end at End, two of them.
inline void PutPair(char* End, std::uint64_t Value) {
    End[-2] = Pairs[2 * Value];
    End[-1] = Pairs[2 * Value + 1];
}

// All of Value's digits, ending at End.
inline void PutDigits(char* End, std::uint64_t Value) {
    while (Value >= 100) {
        PutPair(End, Value % 100);
        Value /= 100;
        End -= 2;
    }
    if (Value >= 10)
        PutPair(End, Value);
    else
        End[-1] = static_cast<char>('0' + Value);
}

inline int DigitCount(std::uint64_t Value) {
    int Count = 1;
    for (;;) {
        if (Value < 10)
            return Count;
        if (Value < 100)
            return Count + 1;
        if (Value < 1000)
            return Count + 2;
        if (Value < 10000)
            return Count + 3;
        Value /= 10000;
        Count += 4;
    }
}

} // namespace DecimalDigitsDetail

// Writes Value in decimal at Out, with a minus sign when it is negative; returns the end.
template <std::integral TInteger> char* WriteDecimal(char* Out, TInteger Value) {
    using TUnsigned = std::make_unsigned_t<TInteger>;
    // The magnitude as an unsigned number, so that the most negative value has one too.
    std::uint64_t Magnitude = static_cast<TUnsigned>(Value);
    if constexpr (std::is_signed_v<TInteger>)
        if (Value < 0) {
            *Out++ = '-';
            Magnitude = static_cast<TUnsigned>(TUnsigned{0} - static_cast<TUnsigned>(Value));
        }
    char* const End = Out + DecimalDigitsDetail::DigitCount(Magnitude);
    DecimalDigitsDetail::PutDigits(End, Magnitude);
    return End;
}

// Writes exactly Count digits of Value (below 10^Count) at Out, with as many zeros in front as it
// needs; returns the end.
inline char* WriteDecimalDigits(char* Out, std::uint64_t Value, int Count) {
    char* const End = Out + Count;
    char* Digit = End;
    for (; Digit - Out >= 2; Value /= 100, Digit -= 2)
        DecimalDigitsDetail::PutPair(Digit, Value % 100);
    if (Digit != Out)
        Out[0] = static_cast<char>('0' + Value % 10);
    return End;
}
