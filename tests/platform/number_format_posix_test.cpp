/*
 * Checks UserRegionalNumberFormat() on POSIX by setting LC_ALL, which overrides the other locale
 * variables, for the life of an LcAllOverride.
 */
#include "platform/NumberFormat.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

class LcAllOverride {
public:
    explicit LcAllOverride(const char* Value) {
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        if (const char* Old = std::getenv("LC_ALL"))
            FSaved = Old;
        setenv("LC_ALL", Value, 1);
    }
    ~LcAllOverride() {
        if (FSaved)
            setenv("LC_ALL", FSaved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    // Empty means that LC_ALL was not set, so the destructor removes it again.
    std::optional<std::string> FSaved;
};

TEST(UserRegionalNumberFormat, CLocaleHasPointAndNoGrouping) {
    const LcAllOverride Locale("C");
    const TNumberFormat Format = UserRegionalNumberFormat();
    EXPECT_EQ(Format.DecimalSeparator, '.');
    EXPECT_EQ(Format.ThousandSeparator, "");
}

TEST(UserRegionalNumberFormat, UnknownLocaleFallsBackToC) {
    const LcAllOverride Locale("xx_NOWHERE.UTF-8");
    const TNumberFormat Format = UserRegionalNumberFormat();
    EXPECT_EQ(Format.DecimalSeparator, '.');
    EXPECT_EQ(Format.ThousandSeparator, "");
}

} // namespace
