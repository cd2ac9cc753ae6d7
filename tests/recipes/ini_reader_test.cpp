/*
 * Feeds short texts to TAnIniFile and compares the keys, records and line numbers it gives back,
 * then tests the two number-text checks IsIntegerText and IsFloatText. The helpers build a fresh
 * reader, hand it the text with SetText and then query it, so no case sees the text of another.
 * Records are flattened to name and value pairs, which lets gtest compare and print both sides.
 * The float tests depend on the process-wide decimal separator and set it first.
 */
#include "platform/NumberFormat.h"
#include "recipes/LCLAnIniFile.h"
#include "recipes/TempConfigFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using TFields = std::vector<std::pair<std::string, std::string>>;
using TRecords = std::vector<TFields>;

TRecords ToRecords(const AIniValueList& List) {
    TRecords Records;
    for (const AIniValueListElements& Record : List) {
        TFields Fields;
        for (const RIniValueListElement& Field : Record)
            Fields.emplace_back(Field.Name, Field.Value);
        Records.push_back(Fields);
    }
    return Records;
}

std::string ReadString(const std::string& Text, const std::string& Section, const std::string& Key) {
    TAnIniFile Ini;
    Ini.SetText(Text);
    return Ini.ReadString(Section, Key);
}

TRecords ReadSection(const std::string& Text, const std::string& Section) {
    TAnIniFile Ini;
    Ini.SetText(Text);
    // The list starts with an entry that is in none of the texts. It would turn up in the result
    // if ReadSection appended instead of replacing.
    AIniValueList List{{{"stale", "entry"}}};
    Ini.ReadSection(Section, List);
    return ToRecords(List);
}

// One text and one key, looked up in section Main. Name becomes part of the gtest test name, so it
// must be unique and made of letters and digits.
struct TReadStringCase {
    const char* Name;
    std::string Text;
    std::string Key;
    // Empty stands for a missing key, a missing section and an empty value alike, since ReadString
    // returns the same text for all three.
    std::string Expected;
};

class ReadStringTest : public testing::TestWithParam<TReadStringCase> {};

TEST_P(ReadStringTest, FindsTheValueOfTheFirstMatchingKeyLine) {
    EXPECT_EQ(ReadString(GetParam().Text, "Main", GetParam().Key), GetParam().Expected);
}

// A key line is cut at its first equals sign and neither side is trimmed: "A = 1 " is the key "A "
// with the value " 1 ". The search stops at the first line with that key, so in "A" followed by
// "A=2" the bare line wins and the result is empty. A body ends at the next line starting with a
// bracket, even the broken "[X"; with a blank before it the bracket is plain text.
INSTANTIATE_TEST_SUITE_P(
    KeyLines, ReadStringTest,
    testing::Values(
        TReadStringCase{"Plain", "[Main]\r\nFormatName=quillforge_ini\r\n", "FormatName", "quillforge_ini"},
        TReadStringCase{"HeaderInOtherCase", "[mAIN]\r\nA=1", "A", "1"},
        TReadStringCase{"TextAfterHeader", "[Main] ; the main section\r\nA=1", "A", "1"},
        TReadStringCase{"IndentedHeaderIsNoHeader", " [Main]\r\nA=1", "A", ""},
        TReadStringCase{"IndentedHeaderIsABodyLine", "[Main]\r\n [Other]\r\nA=1", "A", "1"},
        TReadStringCase{"LongerHeaderNameDoesNotMatch", "[MainExtra]\r\nA=1", "A", ""},
        TReadStringCase{"OnlyTheFirstOfTwoHeadersCounts", "[Main]\r\nA=1\r\n[X]\r\n[MAIN]\r\nB=2", "B", ""},
        TReadStringCase{"LinesBeforeTheFirstHeaderAreNotRead", "A=0\r\n[Main]\r\nB=1", "A", ""},
        TReadStringCase{"SpacesAroundEqualsBelongToTheKey", "[Main]\r\nA = 1", "A", ""},
        TReadStringCase{"SpacesAfterEqualsBelongToTheValue", "[Main]\r\nA = 1 ", "A ", " 1 "},
        TReadStringCase{"LineWithoutEqualsHasAnEmptyValue", "[Main]\r\nA\r\nA=2", "A", ""},
        TReadStringCase{"FirstOfTwoEqualKeysWins", "[Main]\r\nA=1\r\nA=2", "A", "1"},
        TReadStringCase{"KeysAreCaseSensitive", "[Main]\r\na=1\r\nA=2", "A", "2"},
        TReadStringCase{"ValueKeepsLaterEquals", "[Main]\r\nA=b=c", "A", "b=c"},
        TReadStringCase{"BlankLinesAreSkipped", "[Main]\r\n\r\n\r\nA=1\r\n", "A", "1"},
        TReadStringCase{"KeyAfterTheNextHeaderIsNotFound", "[Main]\r\nB=1\r\n[X]\r\nA=2", "A", ""},
        TReadStringCase{"BrokenHeaderEndsTheSectionToo", "[Main]\r\nB=1\r\n[X\r\nA=2", "A", ""},
        TReadStringCase{"CommentsNeverMatchAndSemicolonBelongsToTheValue",
                        "[Main]\r\n;A=1\r\n#A=2\r\n//A=3\r\nA=4;x", "A", "4;x"},
        TReadStringCase{"ByteOrderMarkIsNoPartOfTheText", "\xEF\xBB\xBF[Main]\r\nA=1", "A", "1"},
        TReadStringCase{"EmptyText", "", "A", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TReadSectionCase {
    const char* Name;
    std::string Body;
    TRecords Expected;
};

class ReadSectionTest : public testing::TestWithParam<TReadSectionCase> {};

TEST_P(ReadSectionTest, SplitsRecordLinesIntoFields) {
    EXPECT_EQ(ReadSection("[Main]\r\nA=1\r\n[R]\r\n" + GetParam().Body, "R"), GetParam().Expected);
}

// A record is cut at its semicolons, then each field at its first colon, and blanks and tabs
// around both parts go. "Name: a;" therefore holds two fields, the second with empty name and
// value, while "Name: a:b" keeps "a:b" whole. A line of blanks or a comment yields no record at
// all.
INSTANTIATE_TEST_SUITE_P(
    RecordLines, ReadSectionTest,
    testing::Values(
        TReadSectionCase{"TwoFields", "Name: a; IcoName: b", {{{"Name", "a"}, {"IcoName", "b"}}}},
        TReadSectionCase{"FinalSemicolonGivesAnEmptyField", "Name: a;", {{{"Name", "a"}, {"", ""}}}},
        TReadSectionCase{"EmptyFieldInTheMiddle", "A: 1;;B: 2", {{{"A", "1"}, {"", ""}, {"B", "2"}}}},
        TReadSectionCase{"SecondColonStaysInTheValue", "Name: a:b", {{{"Name", "a:b"}}}},
        TReadSectionCase{"FieldWithoutColon", "Name", {{{"Name", ""}}}},
        TReadSectionCase{"EqualsHasNoMeaning", "A=1", {{{"A=1", ""}}}},
        TReadSectionCase{
            "BlanksAroundNameAndValueGo", "\tName \t:\t a  b \t; X ", {{{"Name", "a  b"}, {"X", ""}}}},
        TReadSectionCase{"Utf8PassesUnchanged", "Name: Лунный камень", {{{"Name", "Лунный камень"}}}},
        TReadSectionCase{"CommentsAndBlankLinesLeaveNoRecord",
                         "; c\r\nA: 1\r\n\r\n   \r\n  # c\r\n// c\r\n  //c\r\nB: 2\r\n\r\n",
                         {{{"A", "1"}}, {{"B", "2"}}}},
        // Bare markers too: a line of just "//" is as much a comment as "// text".
        TReadSectionCase{"OnlyComments", "; one\r\n# two\r\n//\r\n;\r\n#\r\n//", {}},
        TReadSectionCase{"OneSlashIsNoComment", "/\r\n", {{{"/", ""}}}},
        TReadSectionCase{"EndsAtTheNextBracketLine", "A: 1\r\n[junk\r\nB: 2", {{{"A", "1"}}}},
        TReadSectionCase{"LastLineWithoutBreak", "A: 1\r\nB: 2", {{{"A", "1"}}, {{"B", "2"}}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ReadSectionTest, MissingSectionGivesAnEmptyList) {
    EXPECT_EQ(ReadSection("[Main]\r\nA=1\r\n", "R"), TRecords{});
    EXPECT_EQ(ReadSection("[RR]\r\nA: 1\r\n", "R"), TRecords{});
}

// Hand-edited files arrive with any line ends; all of them must read like CR LF.
TEST(IniLineBreaksTest, EveryLineBreakReadsLikeCrLf) {
    const std::string CrLfText =
        "[Main]\r\nFormatName=quillforge_ini\r\n\r\n; note\r\n[Recipes]\r\n"
        "Name: Blade; UpgradeCost: 120\r\n\r\n  \r\nName: Axe\r\n[RecipesRegs]\r\nA: 1\r\n";
    // Puts Break in place of each CR LF. The extra ++i steps over the LF, which is right only
    // while each CR in the text is followed by one.
    const auto Replace = [&](const std::string& Break) {
        std::string Text;
        for (std::size_t i = 0; i < CrLfText.size(); ++i) {
            if (CrLfText[i] == '\r') {
                Text += Break;
                ++i;
            } else {
                Text += CrLfText[i];
            }
        }
        return Text;
    };
    const TRecords Recipes = {{{"Name", "Blade"}, {"UpgradeCost", "120"}}, {{"Name", "Axe"}}};
    // The last break adds an empty line after each real one, which must change nothing because
    // blank lines make no record.
    for (const char* Break : {"\n", "\r", "\f", "\n\r\n"}) {
        const std::string Text = Replace(Break);
        SCOPED_TRACE(testing::PrintToString(Text));
        EXPECT_EQ(ReadString(Text, "Main", "FormatName"), "quillforge_ini");
        EXPECT_EQ(ReadSection(Text, "Recipes"), Recipes);
        EXPECT_EQ(ReadSection(Text, "RecipesRegs"), (TRecords{{{"A", "1"}}}));
    }
    const std::string Mixed = "[Main]\nA=1\r\n[R]\rX: 1\fY: 2\r";
    EXPECT_EQ(ReadString(Mixed, "Main", "A"), "1");
    EXPECT_EQ(ReadSection(Mixed, "R"), (TRecords{{{"X", "1"}}, {{"Y", "2"}}}));
}

// Line numbers are those an editor shows, whatever the line ends: CR LF, LF and CR each end a line,
// while a form feed, which ends a line for the reader, stands inside one on screen.
TEST(IniLinesTest, RecordsKeysAndHeadersCarryTheirLineOfTheFile) {
    const std::string CrLfText = "; top\r\n[Main]\r\n\r\nA=1\r\n[R]\r\n  \r\nX: 1\r\n; c\r\n   Y: 2\r\n\r\n"
                                 "[r] again\r\nZ: 3\r\n";
    for (const char* Break : {"\r\n", "\n", "\r"}) {
        std::string Text = CrLfText;
        // Searching on from At + 1 matters for the CR LF round, where a search from At would find
        // the text just put in and never end.
        for (std::size_t At = Text.find("\r\n"); At != std::string::npos; At = Text.find("\r\n", At + 1))
            Text.replace(At, 2, Break);
        SCOPED_TRACE(testing::PrintToString(Text));
        TAnIniFile Ini;
        Ini.SetText(Text);
        EXPECT_EQ(Ini.KeyLine("Main", "A"), 4);
        EXPECT_EQ(Ini.KeyLine("Main", "B"), 0);
        EXPECT_EQ(Ini.KeyLine("Other", "A"), 0);
        // Both headers of R are listed, whatever their case or trailing text, though ReadSection
        // below reads only the first: Z: 3 is not among its records.
        EXPECT_EQ(Ini.HeaderLines("R"), (std::vector<std::int32_t>{5, 11}));
        EXPECT_TRUE(Ini.HeaderLines("Other").empty());
        AIniValueList List;
        std::vector<std::int32_t> Lines{99};
        Ini.ReadSection("R", List, Lines);
        EXPECT_EQ(ToRecords(List), (TRecords{{{"X", "1"}}, {{"Y", "2"}}}));
        EXPECT_EQ(Lines, (std::vector<std::int32_t>{7, 9}));
        Ini.ReadSection("Other", List, Lines);
        EXPECT_TRUE(Lines.empty());
    }

    TAnIniFile Ini;
    Ini.SetText("[Main]\fA=1\r\n[R]\nX: 1\fY: 2\r\n\fZ: 3");
    EXPECT_EQ(Ini.KeyLine("Main", "A"), 1);
    EXPECT_EQ(Ini.HeaderLines("R"), (std::vector<std::int32_t>{2}));
    AIniValueList List;
    std::vector<std::int32_t> Lines;
    Ini.ReadSection("R", List, Lines);
    EXPECT_EQ(Lines, (std::vector<std::int32_t>{3, 3, 4}));
}

TEST(IniLoadTest, MissingFileGivesFalseAndDropsTheOldText) {
    TTempConfigFile File("[Main]\r\nA=1\r\n");
    TAnIniFile Ini;
    ASSERT_TRUE(Ini.LoadFromFile(File.Path()));
    EXPECT_EQ(Ini.ReadString("Main", "A"), "1");
    // A failed load empties the reader, so a caller cannot go on with values from the previous
    // file.
    EXPECT_FALSE(Ini.LoadFromFile(File.Path() + ".missing"));
    EXPECT_EQ(Ini.ReadString("Main", "A"), "");
    // A directory exists but is no file to read, so it must give false as well. The copy is needed
    // because u8string has char8_t elements, which do not convert to std::string by themselves.
    const std::u8string Dir = std::filesystem::temp_directory_path().u8string();
    EXPECT_FALSE(Ini.LoadFromFile(std::string(Dir.begin(), Dir.end())));
}

TEST(IniLoadTest, EmptyFileLoadsWithNothingInIt) {
    TTempConfigFile File("");
    TAnIniFile Ini;
    ASSERT_TRUE(Ini.LoadFromFile(File.Path()));
    EXPECT_EQ(Ini.ReadString("Main", "A"), "");
    AIniValueList List{{{"stale", "entry"}}};
    Ini.ReadSection("Main", List);
    EXPECT_TRUE(List.empty());
}

TEST(NumberFormTest, IsIntegerText) {
    // Only the form is checked, not the range: the 20 digits pass although they exceed 64 bits, so
    // a caller that stores the number has to test its size itself.
    for (const char* Text : {"0", "123", "-5", "007", "99999999999999999999"})
        EXPECT_TRUE(IsIntegerText(Text)) << Text;
    for (const char* Text : {"", "-", "+5", " 5", "5 ", "1,5", "1.5", "--5", "5-", "0x10"})
        EXPECT_FALSE(IsIntegerText(Text)) << Text;
}

TEST(NumberFormTest, IsFloatTextWithDecimalComma) {
    const TDecimalSeparatorScope Comma(',');
    // One comma is enough, with or without digits around it, and NAN counts only in capitals.
    // Passing therefore does not mean that the text holds a usable number.
    for (const char* Text : {"2,5", "-2,5", "10", "NAN", ",", "-,", "5,", ",5"})
        EXPECT_TRUE(IsFloatText(Text)) << Text;
    for (const char* Text : {"2.5", "1,2,3", "nan", "NaN", "", "-", "+1", " 1", "1e5", "--1"})
        EXPECT_FALSE(IsFloatText(Text)) << Text;
}

TEST(NumberFormTest, IsFloatTextFollowsTheProcessSeparator) {
    const TDecimalSeparatorScope Point('.');
    EXPECT_TRUE(IsFloatText("2.5"));
    EXPECT_FALSE(IsFloatText("2,5"));
}

} // namespace
