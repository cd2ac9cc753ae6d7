#include "platform/NumberFormat.h"
#include "platform/TextEncoding_win.h"

#include <windows.h>

namespace {

std::string UserLocaleText(LCTYPE Item) {
    // The separators are at most a few characters; LOCALE_SDECIMAL and LOCALE_STHOUSAND allow four.
    wchar_t Buffer[16] = {};
    const int Length = GetLocaleInfoW(LOCALE_USER_DEFAULT, Item, Buffer, 16);
    if (Length <= 1)
        return {};
    return Utf16ToUtf8(std::wstring(Buffer, static_cast<std::size_t>(Length - 1)));
}

} // namespace

TNumberFormat UserRegionalNumberFormat() {
    TNumberFormat Format;
    const std::string Decimal = UserLocaleText(LOCALE_SDECIMAL);
    Format.DecimalSeparator = Decimal.size() == 1 ? Decimal[0] : '.';
    Format.ThousandSeparator = UserLocaleText(LOCALE_STHOUSAND);
    return Format;
}
