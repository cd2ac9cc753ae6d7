/*
 * Asks Windows for the user's language and country abbreviations and the system's ANSI code page,
 * and converts UTF-8 text to a code page named as SystemEncodingName spells it. ConvertFromUtf8
 * goes through UTF-16, the form Windows converts code pages from and to. It reports failure as an
 * empty string, which is also what empty text gives.
 */
#include "platform/UserLocale.h"

#include <string_view>
#include <windows.h>

namespace {

std::string LocaleInfo(LCID Locale, LCTYPE Type) {
    char Buffer[16] = {};
    if (GetLocaleInfoA(Locale, Type, Buffer, static_cast<int>(sizeof Buffer)) == 0)
        return {};
    return Buffer;
}

// "cpNNNN" -> NNNN; 0 for anything else.
UINT CodePageOfName(const std::string& Encoding) {
    // Three to seven characters leave one to five digits after "cp", so the value below stays at
    // or under 99999 and can't overflow.
    if (!Encoding.starts_with("cp") || Encoding.size() < 3 || Encoding.size() > 7)
        return 0;
    UINT CodePage = 0;
    for (char C : std::string_view(Encoding).substr(2)) {
        if (C < '0' || C > '9')
            return 0;
        CodePage = CodePage * 10 + static_cast<UINT>(C - '0');
    }
    return CodePage <= 65535 ? CodePage : 0;
}

} // namespace

RLocaleNames UserLocaleNames() {
    const LCID Locale = GetUserDefaultLCID();
    return {LocaleInfo(Locale, LOCALE_SABBREVLANGNAME), LocaleInfo(Locale, LOCALE_SABBREVCTRYNAME)};
}

std::string SystemEncodingName() {
    const UINT CodePage = GetACP();
    return CodePage == CP_UTF8 ? "utf8" : "cp" + std::to_string(CodePage);
}

std::string ConvertFromUtf8(const std::string& Text, const std::string& Encoding) {
    if (Encoding == "utf8")
        return Text;
    const UINT CodePage = CodePageOfName(Encoding);
    if (CodePage == 0 || Text.empty() || Text.size() > 0x7fffffff)
        return {};
    // "cp65001" names UTF-8 itself. It has to leave here, because WideCharToMultiByte rejects a
    // UsedDefault pointer for that code page.
    if (CodePage == CP_UTF8)
        return Text;
    const int TextSize = static_cast<int>(Text.size());
    // The first call only measures. MB_ERR_INVALID_CHARS makes malformed UTF-8 fail instead of
    // becoming replacement characters.
    const int WideSize =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), TextSize, nullptr, 0);
    if (WideSize <= 0)
        return {};
    std::wstring Wide(static_cast<std::size_t>(WideSize), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), TextSize, Wide.data(), WideSize) !=
        WideSize)
        return {};
    // A character the code page lacks fails the conversion rather than turning into a '?'.
    BOOL UsedDefault = FALSE;
    const int Size = WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, Wide.data(), WideSize, nullptr, 0,
                                         nullptr, &UsedDefault);
    if (Size <= 0 || UsedDefault)
        return {};
    std::string Result(static_cast<std::size_t>(Size), '\0');
    if (WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, Wide.data(), WideSize, Result.data(), Size,
                            nullptr, &UsedDefault) != Size ||
        UsedDefault)
        return {};
    return Result;
}
