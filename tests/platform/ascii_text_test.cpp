#include "platform/AsciiText.h"

#include <gtest/gtest.h>

namespace {

// Only the Latin letters change case; Cyrillic letters and every other byte stay as they are.
TEST(AsciiTextTest, ChangesTheCaseOfLatinLettersOnly) {
    EXPECT_EQ(AsciiLowerCase("PvE Классика [Main] Ё"), "pve Классика [main] Ё");
    EXPECT_EQ(AsciiUpperCase("pve классика [main]"), "PVE классика [MAIN]");
    EXPECT_TRUE(SameIgnoringAsciiCase("[RECIPES]", "[Recipes]"));
    EXPECT_FALSE(SameIgnoringAsciiCase("Классика", "КЛАССИКА"));
    EXPECT_FALSE(SameIgnoringAsciiCase("PvE", "PvE "));
}

TEST(AsciiTextTest, DigitsAndTrimming) {
    EXPECT_TRUE(IsAsciiDigits("1251"));
    EXPECT_FALSE(IsAsciiDigits(""));
    EXPECT_FALSE(IsAsciiDigits("12a"));
    EXPECT_EQ(TrimControlsAndBlanks(" \t\r Name: Меч \x01"), "Name: Меч");
    EXPECT_EQ(TrimControlsAndBlanks(" \t "), "");
}

} // namespace
