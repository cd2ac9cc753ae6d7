/*
 * Converts between UTF-8 and UTF-16 with two calls each way: the first measures, the second fills
 * a string of that size.
 */
#include "platform/TextEncoding_win.h"

#include <climits>
#include <windows.h>

std::wstring Utf8ToUtf16(const std::string& Text) {
    // The API takes the length as an int, so longer text gives an empty result, as empty text
    // does.
    if (Text.empty() || Text.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int Length = static_cast<int>(Text.size());
    const int Needed = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Length, nullptr, 0);
    if (Needed <= 0)
        return {};
    std::wstring Result(static_cast<std::size_t>(Needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Length, Result.data(), Needed);
    return Result;
}

std::string Utf16ToUtf8(const std::wstring& Text) {
    if (Text.empty() || Text.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int Length = static_cast<int>(Text.size());
    // With an explicit length the terminator is not converted, so Needed counts no closing zero.
    const int Needed = WideCharToMultiByte(CP_UTF8, 0, Text.data(), Length, nullptr, 0, nullptr, nullptr);
    if (Needed <= 0)
        return {};
    std::string Result(static_cast<std::size_t>(Needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), Length, Result.data(), Needed, nullptr, nullptr);
    return Result;
}
