#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Byte-wise helpers for the ASCII letters, digits and blanks that formats and names are made of.
// UTF-8 text passes through them untouched: no byte of a multi-byte character is below 0x80, so
// Cyrillic letters are never changed nor taken for Latin ones.

constexpr bool IsAsciiLetter(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

constexpr bool IsAsciiDigit(char C) {
    return C >= '0' && C <= '9';
}

// The blanks that may stand around a number: a space or a tab.
constexpr bool IsAsciiBlank(char C) {
    return C == ' ' || C == '\t';
}

constexpr char AsciiToLower(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

constexpr char AsciiToUpper(char C) {
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

std::string AsciiLowerCase(std::string_view Text);
std::string AsciiUpperCase(std::string_view Text);

// Equal but for the case of the Latin letters A to Z; every other byte must match.
bool SameIgnoringAsciiCase(std::string_view A, std::string_view B);

// Text is not empty and holds digits only.
bool IsAsciiDigits(std::string_view Text);

// Text without the control characters and blanks (bytes up to 32) at its ends.
std::string_view TrimControlsAndBlanks(std::string_view Text);

// The characters of UTF-8 Text, each as wide as one column of a terminal or a monospace text: the
// bytes that do not continue a character. Lines up columns of Russian names.
std::size_t DisplayWidth(std::string_view Text);
