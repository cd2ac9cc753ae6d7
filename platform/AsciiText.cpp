/*
 * Applies the header's per-character helpers to whole texts; the case functions return new
 * strings, while trimming returns a view into the caller's bytes.
 */
#include "platform/AsciiText.h"

#include <algorithm>

std::string AsciiLowerCase(std::string_view Text) {
    std::string Result(Text);
    std::transform(Result.begin(), Result.end(), Result.begin(), AsciiToLower);
    return Result;
}

std::string AsciiUpperCase(std::string_view Text) {
    std::string Result(Text);
    std::transform(Result.begin(), Result.end(), Result.begin(), AsciiToUpper);
    return Result;
}

bool SameIgnoringAsciiCase(std::string_view A, std::string_view B) {
    // Passing both ends makes texts of different length unequal.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](char X, char Y) { return AsciiToLower(X) == AsciiToLower(Y); });
}

bool IsAsciiDigits(std::string_view Text) {
    // all_of is true for an empty range, hence the separate test.
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), IsAsciiDigit);
}

std::string_view TrimControlsAndBlanks(std::string_view Text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be trimmed
    // without the cast.
    const auto IsBlank = [](char C) { return static_cast<unsigned char>(C) <= 32; };
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

std::size_t DisplayWidth(std::string_view Text) {
    std::size_t Width = 0;
    // "Д" is 0xD0 0x94: masked, they give 0xC0, counted, and 0x80, skipped.
    for (const char C : Text)
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80)
            ++Width;
    return Width;
}
