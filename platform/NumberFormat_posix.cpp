#include "platform/NumberFormat.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

// Read through a locale object of its own: the process locale may be anything (Qt sets it from the
// environment), and the conversions never depend on it.
TNumberFormat UserRegionalNumberFormat() {
    TNumberFormat Format;
    Format.DecimalSeparator = '.';
    Format.ThousandSeparator.clear();

    const locale_t User = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (User == static_cast<locale_t>(nullptr))
        return Format;
    if (const char* Radix = nl_langinfo_l(RADIXCHAR, User); Radix && std::strlen(Radix) == 1)
        Format.DecimalSeparator = Radix[0];
    if (const char* Thousands = nl_langinfo_l(THOUSEP, User))
        Format.ThousandSeparator = Thousands;
    freelocale(User);
    return Format;
}
