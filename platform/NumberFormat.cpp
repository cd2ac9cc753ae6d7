/*
 * Keeps one function-local format, created on first use, that a scope changes and puts back;
 * nested scopes must therefore end in reverse order.
 */
#include "platform/NumberFormat.h"

TNumberFormat& ProcessNumberFormat() {
    static TNumberFormat Format;
    return Format;
}

void InitProcessNumberFormatFromUserSettings() {
    ProcessNumberFormat() = UserRegionalNumberFormat();
}

TDecimalSeparatorScope::TDecimalSeparatorScope(char Separator)
    : FSaved(ProcessNumberFormat().DecimalSeparator) {
    ProcessNumberFormat().DecimalSeparator = Separator;
}

TDecimalSeparatorScope::~TDecimalSeparatorScope() {
    ProcessNumberFormat().DecimalSeparator = FSaved;
}
