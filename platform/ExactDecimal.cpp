#include "platform/ExactDecimal.h"

#include "platform/DecimalDigits.h"

#include <algorithm>
#include <utility>

namespace {
__extension__ using TWide = __int128;
} // namespace

// Both values in units of the finer one's places: each is below 10^18 there, so 128 bits hold them.
int CompareExact(const TExactDecimal& A, const TExactDecimal& B) {
    // 2.5 as 25 at one place and 2.50 as 250 at two both become 250 here and compare equal.
    const int Places = std::max(A.Places, B.Places);
    const TWide Left = static_cast<TWide>(A.Units) * PowerOfTen(Places - A.Places);
    const TWide Right = static_cast<TWide>(B.Units) * PowerOfTen(Places - B.Places);
    return Left < Right ? -1 : Left > Right ? 1 : 0;
}

int SignificantPlaces(const TExactDecimal& Value) {
    int Places = Value.Places;
    std::int64_t Units = Value.Units;
    // 2500 at three places comes down to 25 at one. Zero loses all its places, as its remainder
    // stays 0.
    while (Places > 0 && Units % 10 == 0) {
        Units /= 10;
        --Places;
    }
    return Places;
}

bool IsInExactFrame(const TExactDecimal& Value) {
    // The range of Places is tested first because PowerOfTen fits 64 bits only up to 10^18.
    if (Value.Places < 0 || Value.Places > 18 || SignificantPlaces(Value) > TExactDecimal::MaxPlaces)
        return false;
    // Division cuts toward zero, so 999999999.5 has the whole part 999999999 and passes, while
    // 1000000000 does not.
    const std::int64_t Whole = Value.Units / PowerOfTen(Value.Places);
    return Whole < TExactDecimal::WholeLimit && Whole > -TExactDecimal::WholeLimit;
}

double ToDouble(const TExactDecimal& Value) {
    return static_cast<double>(Value.Units) / static_cast<double>(PowerOfTen(Value.Places));
}

char* ExactDecimalToChars(char* Buffer, const TExactDecimal& Value, char Separator) {
    // The magnitude as an unsigned number, so that the most negative value has one too.
    const std::uint64_t Magnitude = Value.Units < 0 ? 0 - static_cast<std::uint64_t>(Value.Units)
                                                    : static_cast<std::uint64_t>(Value.Units);
    char* Out = Buffer;
    if (Value.Units < 0)
        *Out++ = '-';
    // Lists of millions of losses are printed through here: the whole part and the decimals are cut
    // apart once, and only the trailing zeros the decimals have are counted, a few at a time.
    int Places = std::max(Value.Places, 0);
    std::uint64_t Whole = Magnitude;
    std::uint64_t Fraction = 0;
    if (Places == TExactDecimal::MaxPlaces) {
        // The places of every stored loss: a division by a constant is a multiplication.
        constexpr auto Unit = static_cast<std::uint64_t>(PowerOfTen(TExactDecimal::MaxPlaces));
        Whole = Magnitude / Unit;
        Fraction = Magnitude % Unit;
    } else if (Places > 18) {
        // Every magnitude of 64 bits with a sign is below 10^19: all of it is decimals.
        Whole = 0;
        Fraction = Magnitude;
    } else if (Places > 0) {
        const auto Unit = static_cast<std::uint64_t>(PowerOfTen(Places));
        Whole = Magnitude / Unit;
        Fraction = Magnitude % Unit;
    }
    Out = WriteDecimal(Out, Whole);
    if (Fraction == 0)
        return Out;
    while (Fraction % 100'000'000 == 0) {
        Fraction /= 100'000'000;
        Places -= 8;
    }
    for (const auto& [Power, Digits] : {std::pair{10'000u, 4}, std::pair{100u, 2}, std::pair{10u, 1}})
        if (Fraction % Power == 0) {
            Fraction /= Power;
            Places -= Digits;
        }
    *Out++ = Separator;
    // The decimals, with the zeros they start with.
    return WriteDecimalDigits(Out, Fraction, Places);
}

std::string ExactDecimalToStr(const TExactDecimal& Value, char Separator) {
    char Buffer[ExactDecimalMaxLength];
    return std::string(Buffer, ExactDecimalToChars(Buffer, Value, Separator));
}
