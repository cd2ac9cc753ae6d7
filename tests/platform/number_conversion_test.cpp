/*
 * Checks conversions between text and numbers: integers with base prefixes, doubles, and exact
 * decimals held as whole units with a count of decimal places. Reading depends on process-wide
 * separators for doubles and exact decimals, so those tests set them through a fixture that
 * restores the saved format. The integer tests and the exact writer, which takes its separator as
 * an argument, do without it. In the tables an empty optional means that the text is refused. The
 * exact writer is also compared with a plain one built from strings.
 */
#include "platform/ExactDecimal.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Every test here sets the separators it needs and gets the process format back afterwards.
class NumberFormatFixture : public ::testing::Test {
protected:
    // The format is shared by the whole process, and the converters read it from there. The
    // thousands separator is a string because a no-break space takes two bytes in UTF-8.
    void SetFormat(char Decimal, const std::string& Thousands) {
        ProcessNumberFormat().DecimalSeparator = Decimal;
        ProcessNumberFormat().ThousandSeparator = Thousands;
    }
    // GoogleTest calls this even after a fatal assertion has ended the test body, so a failure
    // does not leak its separators into later tests.
    void TearDown() override { ProcessNumberFormat() = FSaved; }

private:
    // Copied while the fixture is constructed, before a body can call SetFormat. It has to be a
    // copy: a reference would make TearDown assign the format to itself.
    TNumberFormat FSaved = ProcessNumberFormat();
};

// The optional keeps a refusal apart from a valid 0.
struct IntCase {
    const char* Text;
    std::optional<std::int32_t> Expected;
};

class StrToIntTable : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTable, ConvertsOrRefuses) {
    const IntCase& Case = GetParam();
    EXPECT_EQ(TryStrToInt(Case.Text), Case.Expected) << '"' << Case.Text << '"';
}

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// Leading blanks, one sign, then an optional base prefix: $, x or 0x for hexadecimal, % for
// binary, & for octal. So "-$10" is -16 and "&17" is 8 + 7 = 15. Leading zeros neither select
// octal nor count towards overflow. The magnitude 2147483648 is accepted with a minus alone.
INSTANTIATE_TEST_SUITE_P(
    Values, StrToIntTable,
    ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-42", -42}, IntCase{"+7", 7},
                      IntCase{"007", 7}, IntCase{"  \t 12", 12}, IntCase{"\t-3", -3}, IntCase{"$1F", 31},
                      IntCase{"x1f", 31}, IntCase{"X10", 16}, IntCase{"0x10", 16}, IntCase{"0XfF", 255},
                      IntCase{"-$10", -16}, IntCase{"%101", 5}, IntCase{"-%11", -3}, IntCase{"&17", 15},
                      IntCase{"+&7", 7}, IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", Int32Min},
                      IntCase{"$7FFFFFFF", 2147483647}, IntCase{"-$80000000", Int32Min},
                      IntCase{"0000000000000000000000001", 1}));

// Trailing blanks are refused although leading ones pass. Hexadecimal does not wrap into
// negatives: "$FFFFFFFF" is refused, not read as -1. A prefix needs at least one digit of its base
// after it, and the sign must stand before the prefix.
INSTANTIATE_TEST_SUITE_P(
    Refusals, StrToIntTable,
    ::testing::Values(IntCase{"", std::nullopt}, IntCase{"   ", std::nullopt}, IntCase{"-", std::nullopt},
                      IntCase{"+", std::nullopt}, IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt},
                      IntCase{"-%", std::nullopt}, IntCase{"12 ", std::nullopt},
                      IntCase{"12\t", std::nullopt}, IntCase{"1 2", std::nullopt},
                      IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                      IntCase{"$80000000", std::nullopt}, IntCase{"-$80000001", std::nullopt},
                      IntCase{"$FFFFFFFF", std::nullopt}, IntCase{"99999999999999999999", std::nullopt},
                      IntCase{"%102", std::nullopt}, IntCase{"&8", std::nullopt}, IntCase{"1A", std::nullopt},
                      IntCase{"$G", std::nullopt}, IntCase{"+-1", std::nullopt}, IntCase{"--1", std::nullopt},
                      IntCase{"1.5", std::nullopt}, IntCase{"abc", std::nullopt},
                      IntCase{"- 1", std::nullopt}, IntCase{"0x$1", std::nullopt},
                      IntCase{"00x1", std::nullopt}));

// The message carries the text as it was given, trailing blank included, since that blank may be
// the very reason for the refusal.
TEST(StrToInt, FailureMessageQuotesTheText) {
    try {
        StrToInt("abc ");
        FAIL() << "no exception";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "\"abc \" is an invalid integer");
    }
    EXPECT_EQ(StrToInt("-$10"), -16);
}

TEST(StrToInt, EmbeddedNulIsNotADigit) {
    // The explicit length keeps the NUL in the string; built from the literal alone it would end
    // before the NUL and test a plain "1".
    EXPECT_EQ(TryStrToInt(std::string("1\0", 2)), std::nullopt);
}

struct FloatCase {
    char Decimal;
    const char* Thousands;
    const char* Text;
    std::optional<double> Expected;
};

class StrToFloatTable : public NumberFormatFixture, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(StrToFloatTable, ConvertsOrRefuses) {
    const FloatCase& Case = GetParam();
    SetFormat(Case.Decimal, Case.Thousands);
    const std::optional<double> Result = TryStrToFloat(Case.Text);
    // A fatal check, so that the dereference of Expected below is reached only when both sides
    // hold a value.
    ASSERT_EQ(Result.has_value(), Case.Expected.has_value()) << '"' << Case.Text << '"';
    if (Result) {
        // Compared without a tolerance: the reader must return the very double that the expected
        // literal denotes.
        EXPECT_EQ(*Result, *Case.Expected) << '"' << Case.Text << '"';
        // Equality treats 0.0 and -0.0 as the same, so the sign is compared apart; "-0" and
        // "-1e-400" must keep their minus.
        EXPECT_EQ(std::signbit(*Result), std::signbit(*Case.Expected)) << '"' << Case.Text << '"';
    }
}

// Unlike integers, blanks may stand at both ends. Digits on one side of the separator are enough,
// so "5," and ",5" pass but "," does not. Too small a number becomes a signed zero, too large a
// one is refused, and 4e-320 survives as a subnormal. In the long fraction with e-300, digits and
// exponent together fall below the smallest double, though 1e-300 alone would not.
INSTANTIATE_TEST_SUITE_P(
    Comma, StrToFloatTable,
    ::testing::Values(FloatCase{',', "", "12,5", 12.5}, FloatCase{',', "", "  12,5\t ", 12.5},
                      FloatCase{',', "", "-2,5", -2.5}, FloatCase{',', "", "+2,5", 2.5},
                      FloatCase{',', "", "5,", 5.0}, FloatCase{',', "", ",5", 0.5},
                      FloatCase{',', "", "1,5e3", 1500.0}, FloatCase{',', "", "1,5E-2", 0.015},
                      FloatCase{',', "", "2e+2", 200.0}, FloatCase{',', "", "-0", -0.0},
                      FloatCase{',', "", "0,1", 0.1}, FloatCase{',', "", "1e-400", 0.0},
                      FloatCase{',', "", "-1e-400", -0.0}, FloatCase{',', "", "4e-320", 4e-320},
                      FloatCase{',', "", "0,0000000000000000000000000000000001e-300", 0.0},
                      FloatCase{',', "", "1,7976931348623157e308", 1.7976931348623157e308},
                      // Halfway between two doubles: only a correctly rounding reader gets this.
                      FloatCase{',', "", "9007199254740993", 9007199254740992.0},
                      FloatCase{',', "", "12.5", std::nullopt}, FloatCase{',', "", "", std::nullopt},
                      FloatCase{',', "", "  ", std::nullopt}, FloatCase{',', "", ",", std::nullopt},
                      FloatCase{',', "", "-,", std::nullopt}, FloatCase{',', "", "-", std::nullopt},
                      FloatCase{',', "", "1,2,3", std::nullopt}, FloatCase{',', "", "1e", std::nullopt},
                      FloatCase{',', "", "1e+", std::nullopt}, FloatCase{',', "", "e5", std::nullopt},
                      FloatCase{',', "", "1 5", std::nullopt}, FloatCase{',', "", "NAN", std::nullopt},
                      FloatCase{',', "", "INF", std::nullopt}, FloatCase{',', "", "-inf", std::nullopt},
                      FloatCase{',', "", "1e309", std::nullopt},
                      FloatCase{',', "", "1e99999999999999999999", std::nullopt},
                      FloatCase{',', "", "0x10", std::nullopt}, FloatCase{',', "", "--1", std::nullopt}));

// With a point as the decimal separator a comma is refused even where it is the thousands
// separator: "1,000" is neither 1000 nor 1.
INSTANTIATE_TEST_SUITE_P(Point, StrToFloatTable,
                         ::testing::Values(FloatCase{'.', "", "12.5", 12.5},
                                           FloatCase{'.', "", "12,5", std::nullopt},
                                           FloatCase{'.', ",", "1,000", std::nullopt},
                                           FloatCase{'.', ",", "1000.25", 1000.25}));

// Grouped digits are refused, not joined: "1 000,5" does not become 1000.5. The no-break space
// literal is split in two because a hexadecimal escape would otherwise take the following zeros as
// its own digits.
INSTANTIATE_TEST_SUITE_P(
    ThousandSeparator, StrToFloatTable,
    ::testing::Values(FloatCase{',', " ", "1 000,5", std::nullopt},
                      FloatCase{',', "\xC2\xA0",
                                "1\xC2\xA0"
                                "000",
                                std::nullopt},
                      FloatCase{',', "\xC2\xA0", " 1000,5 ", 1000.5},
                      FloatCase{',', ".", "1.000", std::nullopt},
                      // The loader's ',' wins over a user thousands separator that is also ','.
                      FloatCase{',', ",", "2,5", 2.5}));

// The value is Units divided by 10^Places, so 25 with 1 place is 2.5. The defaults serve zero and
// the refused rows.
struct TExactCase {
    const char* Text;
    TExactDecimalText::TStatus Status;
    std::int64_t Units = 0;
    int Places = 0;
};

// Read as TryStrToFloat reads (blanks, sign, exponent), but exactly; beyond nine decimal places or
// nine digits before the separator a number cannot be held.
TEST_F(NumberFormatFixture, ExactDecimalsAreReadExactly) {
    SetFormat(',', " ");
    using enum TExactDecimalText::TStatus;
    // Trailing zeros are dropped, so "-2,50" is -25 units at one place, and a zero stays zero
    // whatever its exponent. NotExact marks a well-formed number outside the frame: "1E9" has ten
    // digits, and "1E-400" is not rounded to zero as TryStrToFloat does. NotANumber marks text
    // that does not parse.
    for (const TExactCase& Case :
         {TExactCase{"0,1", Exact, 1, 1}, TExactCase{" 85 ", Exact, 85, 0},
          TExactCase{"-2,50", Exact, -25, 1}, TExactCase{"1,5E3", Exact, 1500, 0},
          TExactCase{"25e-3", Exact, 25, 3}, TExactCase{"+0,0", Exact}, TExactCase{"0E999999999999", Exact},
          TExactCase{"999999999,999999999", Exact, 999999999999999999, 9},
          TExactCase{"0,000000001", Exact, 1, 9}, TExactCase{"1E-9", Exact, 1, 9},
          TExactCase{"0,0000000001", NotExact}, TExactCase{"1000000000", NotExact},
          TExactCase{"1E9", NotExact}, TExactCase{"1E-400", NotExact}, TExactCase{"2.5", NotANumber},
          TExactCase{",", NotANumber}, TExactCase{"NAN", NotANumber}, TExactCase{"1 000", NotANumber}}) {
        const TExactDecimalText Read = TryStrToExactDecimal(Case.Text);
        EXPECT_EQ(Read.Status, Case.Status) << Case.Text;
        if (Case.Status == Exact) {
            EXPECT_EQ(Read.Value, (TExactDecimal{Case.Units, Case.Places})) << Case.Text;
            // Equality ignores the number of places, so the line above would accept 250 units at
            // two places for 2.5. This one demands the fewest places that hold the value.
            EXPECT_EQ(Read.Value.Places, SignificantPlaces(Read.Value)) << Case.Text;
        }
    }
}

TEST(ExactDecimalTest, WrittenWithoutTrailingZerosOrBinaryNoise) {
    EXPECT_EQ(ExactDecimalToStr({0, 9}, ','), "0");
    EXPECT_EQ(ExactDecimalToStr({100000000, 9}, ','), "0,1");
    EXPECT_EQ(ExactDecimalToStr({-25, 1}, '.'), "-2.5");
    EXPECT_EQ(ExactDecimalToStr({1500, 0}, ','), "1500");
    EXPECT_EQ(ExactDecimalToStr({1, 9}, ','), "0,000000001");
    EXPECT_EQ(ExactDecimalToStr({std::numeric_limits<std::int64_t>::min(), 9}, '.'), "-9223372036.854775808");
}

// Against the plain way with text: the magnitude's digits, zero-padded to one more than the places,
// the separator before the last Places of them, then no trailing zero after it. Every number of
// places of the frame and beyond, with trailing zeros in every count the writer strips at once.
TEST(ExactDecimalTest, WrittenAsThePlainWayWithTextWritesIt) {
    // Deliberately built from strings, sharing no arithmetic with the writer beyond the sign and
    // magnitude.
    const auto Plain = [](std::int64_t Units, int Places) {
        const bool Negative = Units < 0;
        // Subtracting in unsigned arithmetic gives the magnitude of the lowest int64 too, where
        // negating the signed value would overflow.
        const std::uint64_t Magnitude =
            Negative ? 0 - static_cast<std::uint64_t>(Units) : static_cast<std::uint64_t>(Units);
        std::string Digits = std::to_string(Magnitude);
        // Padding leaves at least one digit before the separator: 5 at two places becomes "005",
        // which splits into "0" and "05" and is written "0.05".
        if (Digits.size() <= static_cast<std::size_t>(Places))
            Digits.insert(0, static_cast<std::size_t>(Places) + 1 - Digits.size(), '0');
        std::string Text = Digits.substr(0, Digits.size() - static_cast<std::size_t>(Places));
        std::string Decimals = Digits.substr(Text.size());
        while (!Decimals.empty() && Decimals.back() == '0')
            Decimals.pop_back();
        // When all the decimals were zeros the separator goes too, so 1500 at two places is "15".
        if (!Decimals.empty())
            Text += "." + Decimals;
        return (Negative ? "-" : "") + Text;
    };
    std::mt19937_64 Random(20270104);
    // The shift below is at least one bit, so Units starts non-negative and can be negated without
    // overflow.
    for (int Places = 0; Places <= 20; ++Places)
        for (int i = 0; i < 3000; ++i) {
            // Magnitudes of every length, many of them ending in zeros.
            auto Units = static_cast<std::int64_t>(Random() >> (1 + Random() % 63));
            // Taking off the remainder by 10^k clears the last k digits: with k = 3, 1234567
            // becomes 1234000. A k beyond the number's length gives 0.
            Units -= Units % PowerOfTen(static_cast<int>(Random() % 19));
            if (Random() % 2 == 0)
                Units = -Units;
            ASSERT_EQ(ExactDecimalToStr({Units, Places}, '.'), Plain(Units, Places))
                << Units << " at " << Places;
        }
    // The random magnitudes cannot include the lowest int64, so both ends of the type are tried
    // here.
    for (const std::int64_t Units :
         {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
        for (int Places = 0; Places <= 20; ++Places)
            EXPECT_EQ(ExactDecimalToStr({Units, Places}, '.'), Plain(Units, Places))
                << Units << " at " << Places;
}

// Units alone do not decide the order: 99999 at three places is 99.999 and less than 100, and
// -0.000000001 is greater than -1.
TEST(ExactDecimalTest, ComparesValuesWhateverThePlaces) {
    EXPECT_EQ((TExactDecimal{25, 1}), (TExactDecimal{2500, 3}));
    EXPECT_LT((TExactDecimal{99999, 3}), (TExactDecimal{100, 0}));
    EXPECT_GT((TExactDecimal{-1, 9}), (TExactDecimal{-1, 0}));
}

TEST_F(NumberFormatFixture, StrToFloatFailureMessageQuotesTheText) {
    SetFormat(',', "");
    try {
        StrToFloat(" 12.5");
        FAIL() << "no exception";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "\" 12.5\" is an invalid float");
    }
    EXPECT_EQ(StrToFloat("12,5"), 12.5);
}

struct GeneralCase {
    double Value;
    const char* Expected;
};

class FloatToStrGeneralTable : public NumberFormatFixture,
                               public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(FloatToStrGeneralTable, WritesWithComma) {
    SetFormat(',', "");
    EXPECT_EQ(FloatToStrGeneral(GetParam().Value), GetParam().Expected);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Fifteen significant digits without trailing zeros, so 0.30000000000000004 is written "0,3".
// Plain notation covers magnitudes from 0.00001 up to but not including 1E15, judged after
// rounding; outside it an exponent follows with no plus sign or padding. Negative zero loses its
// sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrGeneralTable,
    ::testing::Values(
        GeneralCase{0.0, "0"}, GeneralCase{-0.0, "0"}, GeneralCase{2.5, "2,5"}, GeneralCase{-2.5, "-2,5"},
        GeneralCase{100.0, "100"}, GeneralCase{1.5e-7, "1,5E-7"}, GeneralCase{-1.5e-7, "-1,5E-7"},
        GeneralCase{1e20, "1E20"}, GeneralCase{1.25e300, "1,25E300"}, GeneralCase{0.1, "0,1"},
        GeneralCase{0.09999999999999987, "0,0999999999999999"}, GeneralCase{1.0 / 3.0, "0,333333333333333"},
        GeneralCase{2.0 / 3.0, "0,666666666666667"}, GeneralCase{123456789012345.6, "123456789012346"},
        GeneralCase{0.30000000000000004, "0,3"}, GeneralCase{1e-5, "0,00001"},
        GeneralCase{1.5e-5, "0,000015"}, GeneralCase{9.99e-6, "9,99E-6"},
        GeneralCase{1e14, "100000000000000"}, GeneralCase{1e15, "1E15"},
        GeneralCase{99999999999999.9, "99999999999999,9"},
        // Rounding to 15 digits carries into the next power of ten first.
        GeneralCase{999999999999999.9, "1E15"}, GeneralCase{9.999999999999999e-6, "0,00001"},
        GeneralCase{5e-324, "4,94065645841247E-324"}, GeneralCase{std::nan(""), "Nan"},
        GeneralCase{Infinity, "+Inf"}, GeneralCase{-Infinity, "-Inf"}));

// The thousands separator is set but not used: 1234.5 is written without grouping.
TEST_F(NumberFormatFixture, FloatToStrGeneralUsesTheProcessSeparator) {
    SetFormat('.', ",");
    EXPECT_EQ(FloatToStrGeneral(1234.5), "1234.5");
    EXPECT_EQ(FloatToStrGeneral(1.5e-7), "1.5E-7");
}

// The process separator is a comma here, yet the text has a point. The second value keeps all its
// digits, where FloatToStrGeneral stops at fifteen.
TEST_F(NumberFormatFixture, RoundTripIsShortestWithAPoint) {
    SetFormat(',', "");
    EXPECT_EQ(FloatToStrRoundTrip(0.1), "0.1");
    EXPECT_EQ(FloatToStrRoundTrip(0.09999999999999987), "0.09999999999999987");
    EXPECT_EQ(FloatToStrRoundTrip(-2.5), "-2.5");
}

TEST_F(NumberFormatFixture, SeparatorScopeRestoresOnExit) {
    SetFormat('.', ",");
    {
        // The scope needs a name: an unnamed temporary would end with this statement and restore
        // the separator at once. It leaves the thousands separator alone, so both are commas
        // inside the block.
        const TDecimalSeparatorScope Scope(',');
        EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, ',');
        EXPECT_EQ(ProcessNumberFormat().ThousandSeparator, ",");
    }
    EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, '.');

    // "1.5" would be valid under the outer point, so the throw also shows that the scope's comma
    // was in force. The exception leaves through the scope's destructor, and the check after it
    // shows that unwinding restores the separator.
    EXPECT_THROW(
        {
            const TDecimalSeparatorScope Scope(',');
            StrToFloat("1.5");
        },
        std::runtime_error);
    EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, '.');
}

} // namespace
