/*
 * Turns option texts into numbers and throws a TUsageError, naming the option and quoting the
 * text, when one cannot be used.
 */
#include "cli/OptionValues.h"

#include "cli/Output.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"

#include <optional>

std::int32_t ConvertWholeNumber(const std::string& Option, const std::string& Text) {
    const std::optional<std::int32_t> Value = TryStrToInt(Text);
    if (!Value)
        throw TUsageError{Option + ": «" + Text + "» — не целое число."};
    return *Value;
}

TExactDecimal ConvertDone(const std::string& Option, const std::string& Text) {
    // Text that is no number with the comma, such as 72.5, gets a second reading with the point. A
    // number that cannot be held exactly is refused at once, whichever separator read it.
    for (const char Separator : {TextDecimalSeparator, '.'}) {
        const TDecimalSeparatorScope Scope(Separator);
        const TExactDecimalText Done = TryStrToExactDecimal(Text);
        if (Done.Status == TExactDecimalText::TStatus::Exact)
            return Done.Value;
        if (Done.Status == TExactDecimalText::TStatus::NotExact)
            throw TUsageError{Option + ": «" + Text +
                              "» — нельзя учесть точно (не более 9 знаков после запятой и "
                              "меньше 1000000000 по модулю)."};
    }
    throw TUsageError{Option + ": «" + Text + "» — не число (дробь пишется через запятую или точку: 72,5)."};
}
