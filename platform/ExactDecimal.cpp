#include "platform/ExactDecimal.h"

#include <algorithm>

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
    const int Places = SignificantPlaces(Value);
    // The magnitude as an unsigned number, so that the most negative value has one too.
    std::uint64_t Magnitude = Value.Units < 0 ? 0 - static_cast<std::uint64_t>(Value.Units)
                                              : static_cast<std::uint64_t>(Value.Units);
    for (int i = Places; i < Value.Places; ++i)
        Magnitude /= 10;
    char Digits[24];
    int Count = 0;
    // Digits come out last one first. The loop goes on until there is one digit more than Places,
    // which gives values below one their leading zero: 5 at two places yields 5, 0, 0 and prints
    // as "0,05".
    do {
        Digits[Count++] = static_cast<char>('0' + Magnitude % 10);
        Magnitude /= 10;
    } while (Magnitude > 0 || Count <= Places);
    char* Out = Buffer;
    if (Value.Units < 0)
        *Out++ = '-';
    for (int i = Count; i-- > 0;) {
        *Out++ = Digits[i];
        if (i == Places && Places > 0)
            *Out++ = Separator;
    }
    return Out;
}

std::string ExactDecimalToStr(const TExactDecimal& Value, char Separator) {
    char Buffer[ExactDecimalMaxLength];
    return std::string(Buffer, ExactDecimalToChars(Buffer, Value, Separator));
}
