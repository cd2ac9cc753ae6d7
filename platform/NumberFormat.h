#pragma once

#include <string>

// The process-wide number format used by every text<->number conversion of the program.
// It starts as the user's regional settings; the configuration loader switches the decimal
// separator to ',' for the duration of a load (the file format fixes it) and restores it.
struct TNumberFormat {
    char DecimalSeparator = '.';
    // May be several bytes in UTF-8 (a no-break space in many locales) or empty.
    std::string ThousandSeparator = ",";
};

// The one process-wide format. A plain global is enough because it changes only while no other
// thread runs: at start-up, and in a TDecimalSeparatorScope around loading the configuration or
// printing, which begins before and ends after any work of a second thread. The workers only read it.
TNumberFormat& ProcessNumberFormat();

// The separators of the user's regional settings, read from the operating system.
TNumberFormat UserRegionalNumberFormat();

// Sets the process-wide format from the user's regional settings; done once at start-up.
void InitProcessNumberFormatFromUserSettings();

// Sets the process-wide decimal separator for the life of the scope and restores the saved one
// on every way out, exceptions included.
class TDecimalSeparatorScope final {
public:
    explicit TDecimalSeparatorScope(char Separator);
    ~TDecimalSeparatorScope();
    TDecimalSeparatorScope(const TDecimalSeparatorScope&) = delete;
    TDecimalSeparatorScope& operator=(const TDecimalSeparatorScope&) = delete;

private:
    char FSaved;
};
