/*
 * Checks what TQFR_Settings makes of a configuration file: the lists it fills, the messages it
 * sends to its callback, and the result it returns. Test text goes into a temporary file, the
 * loader reads that file by its path, and the test then compares the collected messages and the
 * stored recipes with exact expectations. Refused files are a table of cases run through one
 * parameterised test, while accepted files have tests of their own. Messages pile up over the
 * loads of a test, so one that loads twice must clear them or count them together. The later tests
 * cover state that outlasts a load: the process-wide decimal separator and the data of an earlier
 * load.
 */
#include "platform/NumberFormat.h"
#include "recipes/QFR_Settings.h"
#include "recipes/TempConfigFile.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <system_error>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

const std::string MainOk = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n";

// Loads Content from a temporary file into a fresh holder and keeps what the loader said.
class LoaderTest : public testing::Test {
protected:
    // The callback captures this and writes to Messages, which is declared later and so
    // constructed later. It may therefore run during a load, but not while Settings is being
    // constructed.
    TQFR_Settings Settings{[this](const std::string& Text) { Messages.push_back(Text); }};
    std::vector<std::string> Messages;
    // Path of the file loaded last, kept because the messages quote it and the temporary name is
    // not known beforehand. Expand reads it, so it must be set before Expand is called.
    std::string FileName;

    // The temporary file object lives until the load has returned. Messages is not cleared here,
    // so a second call in one test adds to what the first one reported.
    bool Load(const std::string& Content) {
        TTempConfigFile File(Content);
        FileName = File.Path();
        return Settings.LoadFromFile(FileName);
    }

    // The message texts with {F} standing for the file name.
    std::vector<std::string> Expand(const std::vector<std::string>& Templates) const {
        std::vector<std::string> Texts;
        // Text is a copy because it is edited in place.
        for (std::string Text : Templates) {
            // Replaces the first {F} alone, three characters long; a template without one passes
            // through unchanged.
            const std::size_t At = Text.find("{F}");
            if (At != std::string::npos)
                Text.replace(At, 3, FileName);
            Texts.push_back(Text);
        }
        return Texts;
    }

    // The percentages in stored order, not file order, so a comparison also checks the sorting. A
    // recipe index out of range throws from at() and fails the test.
    std::vector<double> CraftPrcnts(std::size_t Recipe) const {
        std::vector<double> Values;
        for (const RRecipeRegInfo& Row : Settings.Recipes.at(Recipe)->Regs)
            Values.push_back(ToDouble(Row.CraftPrcnt));
        return Values;
    }
};

// One refused file and the full list of messages it must cause, in order.
struct TRejectedCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits, without spaces.
    const char* Name;
    std::string Content;
    std::vector<std::string> Messages;
};

// GoogleTest builds a new fixture for each case, so no case sees the messages or data of another.
class RejectedConfigTest : public LoaderTest, public testing::WithParamInterface<TRejectedCase> {};

TEST_P(RejectedConfigTest, ReportsEachProblemAndFails) {
    EXPECT_FALSE(Load(GetParam().Content));
    // Whole lists are compared: a missing message, an extra one or a different order fails the
    // case.
    EXPECT_EQ(Messages, Expand(GetParam().Messages));
}

// Shared by the cases whose [Main] does not give the format name exactly: an empty file, no
// [Main], the name in capitals, and spaces around the equals sign.
const std::string UnknownFormat =
    "Не удалось открыть файл {F} с настройками программы. Неизвестный формат файла.";

// Record numbers count from 0 within the section and skip comments and blank lines: FinalSemicolon
// has both before its record and still reports 0. The line in NotUtf8 counts from 1 over the whole
// file: three lines of MainOk, the section title, a good name, then the bad one, 6. All bad fields
// of one record are reported in field order, then loading stops, so "Bad: 2" and later sections
// stay unmentioned. The version is quoted as written, hence the double space before $10. The
// closing lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Messages, RejectedConfigTest,
    testing::Values(
        TRejectedCase{"EmptyFile", "", {UnknownFormat}},
        TRejectedCase{"NoMainSection", "[Reagents]\r\nName: a\r\n", {UnknownFormat}},
        TRejectedCase{"FormatNameInCapitals",
                      "[Main]\r\nFormatName=QUILLFORGE_INI\r\nFormatVersion=1",
                      {UnknownFormat}},
        TRejectedCase{"SpacesAroundEquals",
                      "[Main]\r\nFormatName = quillforge_ini\r\nFormatVersion=1",
                      {UnknownFormat}},
        TRejectedCase{"NewerVersion",
                      "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=2\r\n[Reagents]\r\nBad: 1",
                      {"Формат файла {F} имеет неизвестную версию 2. Возможно, вам следует установить более "
                       "новую версию данной программы."}},
        TRejectedCase{
            "NewerVersionShownAsWritten",
            "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion= $10",
            {"Формат файла {F} имеет неизвестную версию  $10. Возможно, вам следует установить более "
             "новую версию данной программы."}},
        TRejectedCase{"NoVersion",
                      "[Main]\r\nFormatName=quillforge_ini\r\n",
                      {"Не указано значение элемента FormatVersion в структуре файла {F} в секции [Main]"}},
        TRejectedCase{"VersionNotANumber",
                      "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1 \r\n",
                      {"Неправильное значение (должно быть целочисленное) элемента FormatVersion в структуре "
                       "файла {F} в секции [Main]"}},
        TRejectedCase{
            "LowerCaseFieldName",
            MainOk + "[Reagents]\r\nName: a\r\nname: b\r\n",
            {"Неизвестный элемент name в структуре файла {F} в секции [Reagents], строка секции: 1"}},
        TRejectedCase{"FinalSemicolon",
                      MainOk + "[Reagents]\r\n; comments are not records\r\n\r\nName: a; IcoName: b;\r\n",
                      {"Неизвестный элемент  в структуре файла {F} в секции [Reagents], строка секции: 0"}},
        TRejectedCase{
            "TwoUnknownFieldsThenStop",
            MainOk + "[Recipes]\r\nName: r; Cost: 1; Server: x\r\nBad: 2\r\n",
            {"Неизвестный элемент Cost в структуре файла {F} в секции [Recipes], строка секции: 0",
             "Неизвестный элемент Server в структуре файла {F} в секции [Recipes], строка секции: 0"}},
        TRejectedCase{
            "ReagentErrorStopsBeforeRecipes",
            MainOk + "[Reagents]\r\nBad: 1\r\n[Recipes]\r\nWorse: 2\r\n",
            {"Неизвестный элемент Bad в структуре файла {F} в секции [Reagents], строка секции: 0"}},
        TRejectedCase{"RecipeCostWithPlus",
                      MainOk + "[Recipes]\r\nName: r; UpgradeCost: +5\r\n",
                      {"Неправильное значение (должно быть целочисленное) элемента UpgradeCost в структуре "
                       "файла {F} в секции [Recipes], строка секции: 0"}},
        TRejectedCase{
            "RecipeCostBeyond32Bits",
            MainOk + "[Recipes]\r\nName: r; UpgradeCost: 2147483648\r\n",
            {"Неправильное значение (должно быть целочисленное от -2147483648 до 2147483647) элемента "
             "UpgradeCost в структуре файла {F} в секции [Recipes], строка секции: 0"}},
        TRejectedCase{
            "CraftPrcntWithPoint",
            MainOk + "[Recipes]\r\nName: r\r\n[RecipesRegs]\r\nRecipeName: r\r\nCraftPrcnt: 2.5\r\n",
            {"Неправильное значение (должно быть float) элемента CraftPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 1"}},
        TRejectedCase{
            "EveryBadFieldOfARecord",
            MainOk + "[Recipes]\r\nName: r\r\n[RecipesRegs]\r\n"
                     "RecipeName: r; CritPrcnt: x; UpgradeCost: 1,0; Foo: 1; CraftPrcnt: 1,,0\r\n"
                     "Bar: 2\r\n",
            {"Неправильное значение (должно быть float) элемента CritPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0",
             "Неправильное значение (должно быть целочисленное) элемента UpgradeCost в структуре файла "
             "{F} в секции [RecipesRegs], строка секции: 0",
             "Неизвестный элемент Foo в структуре файла {F} в секции [RecipesRegs], строка секции: 0",
             "Неправильное значение (должно быть float) элемента CraftPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0"}},
        TRejectedCase{
            "FloatsThatAreNoNumbers",
            MainOk +
                "[Recipes]\r\nName: r\r\n[RecipesRegs]\r\nCraftPrcnt: ,; CritPrcnt: -,; "
                "CraftPrcnt: NAN; CritPrcnt: " +
                std::string(400, '9') + "\r\n",
            {"Неправильное значение (должно быть float) элемента CraftPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0",
             "Неправильное значение (должно быть float) элемента CritPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0",
             "Неправильное значение (должно быть float) элемента CraftPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0",
             "Неправильное значение (должно быть float) элемента CritPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0"}},
        // A percentage the calculation cannot hold exactly: ten decimal places, ten digits before the
        // comma. Nine of each are held.
        TRejectedCase{
            "CraftPrcntBeyondTheExactFrame",
            MainOk + "[Recipes]\r\nName: r\r\n[RecipesRegs]\r\nRecipeName: r; CraftPrcnt: 0,0000000001\r\n"
                     "CraftPrcnt: 999999999,999999999; CritPrcnt: 0,0000000001\r\nCraftPrcnt: 1000000000\r\n",
            {"Неправильное значение (не более 9 знаков после запятой и меньше 1000000000 по модулю) элемента "
             "CraftPrcnt в структуре файла {F} в секции [RecipesRegs], строка секции: 0"}},
        // Windows-1251 from an old editor would show every name as replacement characters.
        TRejectedCase{"NotUtf8",
                      MainOk + "[Reagents]\r\nName: \xD0\xA1\xD1\x82\r\nName: \xCC\xE5\xE4\xFC\r\n",
                      {"Файл {F} сохранён не в кодировке UTF-8 (первая такая строка: 6): названия в нём не "
                       "прочитать. Сохраните файл в кодировке UTF-8."}},
        TRejectedCase{"LaterInvalidDuplicateIsStillAnError",
                      MainOk + "[Recipes]\r\nName: r; UpgradeCost: 5; UpgradeCost: five\r\n",
                      {"Неправильное значение (должно быть целочисленное) элемента UpgradeCost в структуре "
                       "файла {F} в секции [Recipes], строка секции: 0"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LoaderTest, MissingFileIsReportedAndNothingElse) {
    // Load is bypassed because no file may exist, so the name Expand needs is set by hand.
    FileName = "/no/such/dir/config.ini";
    EXPECT_FALSE(Settings.LoadFromFile(FileName));
    EXPECT_EQ(Messages, Expand({"Не удалось открыть файл {F} с настройками программы."}));
}

// A file that is there but cannot be read is not called a file of another format: the message says
// it could not be read and why, in the system's words. Too large a file is unreadable everywhere; one
// without read permission only for a user who is not the superuser.
TEST_F(LoaderTest, UnreadableFileIsReportedWithTheSystemsReason) {
    TTempConfigFile Huge(MainOk);
    // 1 << 31 is 2147483648 bytes, one more than a signed 32-bit integer holds. The operand is
    // widened first because that result does not fit an int. The file still starts with a valid
    // head, so its content is not the reason for the refusal.
    std::filesystem::resize_file(std::filesystem::u8path(Huge.Path()), std::uintmax_t{1} << 31);
    FileName = Huge.Path();
    EXPECT_FALSE(Settings.LoadFromFile(FileName));
    // Stops the test here if there is no message, because Messages[0] is read below.
    ASSERT_EQ(Messages.size(), 1u);
    const std::string Start = "Не удалось прочитать файл " + FileName + " с настройками программы: ";
    EXPECT_TRUE(Messages[0].starts_with(Start)) << Messages[0];
    // The extra 1 is the closing full stop: a message with an empty reason would have exactly this
    // length and fail.
    EXPECT_GT(Messages[0].size(), Start.size() + 1) << "no reason given";
    EXPECT_TRUE(Messages[0].ends_with(".")) << Messages[0];

#ifndef _WIN32
    // Skipping leaves the test at this point, after the checks on the large file have run.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads a file without read permission";
    // Drops the message about the large file, so that the comparison below sees the second load
    // alone.
    Messages.clear();
    TTempConfigFile Locked(MainOk);
    std::filesystem::permissions(std::filesystem::u8path(Locked.Path()), std::filesystem::perms::none);
    FileName = Locked.Path();
    EXPECT_FALSE(Settings.LoadFromFile(FileName));
    // The expected reason is asked of the system for EACCES rather than written out, since its
    // wording differs between platforms.
    EXPECT_EQ(Messages, Expand({"Не удалось прочитать файл {F} с настройками программы: " +
                                std::generic_category().message(EACCES) + "."}));
#endif
}

TEST_F(LoaderTest, AcceptsOldAndOddlyWrittenVersions) {
    // Versions up to 1 are accepted, down to the lowest 32-bit integer. The version is read more
    // loosely than a cost: "+1" passes here while an UpgradeCost of "+5" is refused. A leading
    // space is allowed, but the trailing one in "1 " is not.
    for (const char* Version : {"1", "0", "-3", "+1", "$1", " 1", "-2147483648"}) {
        // A new holder for each version keeps the loads apart, while all of them report to the
        // same Messages, checked once after the loop.
        TQFR_Settings Fresh([this](const std::string& Text) { Messages.push_back(Text); });
        TTempConfigFile File(std::string("[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=") + Version);
        EXPECT_TRUE(Fresh.LoadFromFile(File.Path())) << Version;
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(LoaderTest, MainAloneLoadsEmptyLists) {
    // Unknown keys in [Main] and unknown sections are passed over silently, unlike unknown fields
    // in a record.
    EXPECT_TRUE(Load(MainOk + "Unknown=key\r\n[Other]\r\nwhatever\r\n"));
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Settings.Reagents.empty());
    EXPECT_TRUE(Settings.Recipes.empty());
}

TEST_F(LoaderTest, RowsAreNotReadWithoutRecipes) {
    // Both fields would be errors if the section were read, so the silence shows that it is
    // skipped when there is no [Recipes].
    EXPECT_TRUE(Load(MainOk + "[RecipesRegs]\r\nBad: 1; CraftPrcnt: x\r\n"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(LoaderTest, FillsDefaultsAndValues) {
    // Fields may come in any order, and the last of a repeated field wins: Silver, then Gold,
    // gives Gold. The second row names no recipe and stays with Blade, the last one named.
    ASSERT_TRUE(Load(MainOk +
                     "[Reagents]\r\nIcoName: ore\r\nName: Silver; Name: Gold\r\n"
                     "[Recipes]\r\nServerType: Classic\r\n"
                     "Name: Blade; TargetItem: Blade+1; UpgraderItem: ; UpgradeCost: -2147483648\r\n"
                     "[RecipesRegs]\r\nRecipeName: Blade; CraftPrcnt: 2,5; CritPrcnt: -1; UpgradeCost: -1\r\n"
                     "RegName: Zero; CraftPrcnt: 0\r\n"));
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(Settings.Reagents.size(), 2u);
    // The first reagent has an icon but no name, the second a name but no icon, so each shows one
    // default.
    EXPECT_EQ(Settings.Reagents[0].Name, "UnknownReg");
    EXPECT_EQ(Settings.Reagents[0].IcoName, "ore");
    EXPECT_EQ(Settings.Reagents[1].Name, "Gold");
    EXPECT_EQ(Settings.Reagents[1].IcoName, "none");

    ASSERT_EQ(Settings.Recipes.size(), 2u);
    const TRecipeInfo& Unnamed = *Settings.Recipes[0];
    EXPECT_EQ(Unnamed.Name, "UnknownRecipe");
    EXPECT_EQ(Unnamed.ServerType, "Classic");
    EXPECT_EQ(Unnamed.TargetItem, "UnknownItem");
    EXPECT_EQ(Unnamed.UpgraderItem, "UnknownItem");
    EXPECT_EQ(Unnamed.UpgradeCost, 100);
    EXPECT_TRUE(Unnamed.Regs.empty());
    const TRecipeInfo& Blade = *Settings.Recipes[1];
    EXPECT_EQ(Blade.ServerType, "UnknownServer");
    EXPECT_EQ(Blade.TargetItem, "Blade+1");
    // A field present but empty stays empty; the default is for a field that is absent.
    EXPECT_EQ(Blade.UpgraderItem, "");
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied only after the literal.
    EXPECT_EQ(Blade.UpgradeCost, -2147483647 - 1);

    ASSERT_EQ(Blade.Regs.size(), 2u);
    EXPECT_EQ(Blade.Regs[0].RegName, "UnknownReg");
    EXPECT_EQ(ToDouble(Blade.Regs[0].CraftPrcnt), 2.5);
    EXPECT_EQ(Blade.Regs[0].CritPrcnt, -1.0);
    EXPECT_EQ(Blade.Regs[0].UpgradeCost, -1);
    EXPECT_EQ(Blade.Regs[1].RegName, "Zero");
    // An explicit 0 is kept and not taken for a missing value.
    EXPECT_EQ(ToDouble(Blade.Regs[1].CraftPrcnt), 0.0);
    EXPECT_EQ(Blade.Regs[1].CritPrcnt, 1.0);
    // The row's own default, not its recipe's cost, which is -2147483648 here.
    EXPECT_EQ(Blade.Regs[1].UpgradeCost, 100);
}

TEST_F(LoaderTest, RowsGoToTheFirstRecipeOfTheirNameSortedByStrength) {
    // Rows a and b go to X, and so do c and d once X is named again. The rows for Nowhere and for
    // lower-case x match no recipe and are dropped without a message, since names are compared
    // with case.
    ASSERT_TRUE(Load(MainOk + "[Recipes]\r\nName: X\r\nName: Y\r\nName: X\r\n"
                              "[RecipesRegs]\r\nRecipeName: X; RegName: a; CraftPrcnt: 1\r\n"
                              "RegName: b; CraftPrcnt: 3\r\nRecipeName: Nowhere; CraftPrcnt: 50\r\n"
                              "RecipeName: X; RegName: c; CraftPrcnt: 2\r\nRegName: d; CraftPrcnt: 3\r\n"
                              "RecipeName: Y; CraftPrcnt: 7\r\nRecipeName: x; CraftPrcnt: 9\r\n"));
    EXPECT_TRUE(Messages.empty());
    // Strongest first. Rows b and d both have 3 and keep their file order, so the sort must be
    // stable.
    EXPECT_EQ(CraftPrcnts(0), (std::vector<double>{3, 3, 2, 1}));
    EXPECT_EQ(Settings.Recipes[0]->Regs[0].RegName, "b");
    EXPECT_EQ(Settings.Recipes[0]->Regs[1].RegName, "d");
    EXPECT_EQ(CraftPrcnts(1), (std::vector<double>{7}));
    EXPECT_TRUE(Settings.Recipes[2]->Regs.empty());
}

// Rows before the first RecipeName used to pick up the FormatVersion text as their recipe name.
TEST_F(LoaderTest, RowsBeforeAnyRecipeNameBelongToAnUnnamedRecipeOnly) {
    ASSERT_TRUE(Load(MainOk + "[Recipes]\r\nName: 1\r\nName: two\r\n"
                              "[RecipesRegs]\r\nCraftPrcnt: 5\r\nRecipeName: two; CraftPrcnt: 6\r\n"));
    // The row with 5 comes before any RecipeName, so it matches neither "1" nor "two" and is
    // dropped.
    EXPECT_TRUE(Settings.Recipes[0]->Regs.empty());
    EXPECT_EQ(CraftPrcnts(1), (std::vector<double>{6}));

    TQFR_Settings WithUnnamed;
    // "Name:" gives a recipe whose name is empty. The current recipe name is empty too until a row
    // sets it, so the row with 5 lands there.
    TTempConfigFile File(MainOk + "[Recipes]\r\nName: 1\r\nName:\r\n[RecipesRegs]\r\nCraftPrcnt: 5\r\n");
    ASSERT_TRUE(WithUnnamed.LoadFromFile(File.Path()));
    EXPECT_TRUE(WithUnnamed.Recipes[0]->Regs.empty());
    ASSERT_EQ(WithUnnamed.Recipes[1]->Regs.size(), 1u);
    EXPECT_EQ(ToDouble(WithUnnamed.Recipes[1]->Regs[0].CraftPrcnt), 5.0);
}

TEST_F(LoaderTest, ReadsLfOnlyAndCrOnlyFilesLikeCrLf) {
    const std::string CrLf = MainOk + "[Recipes]\r\nName: Blade; UpgradeCost: 120\r\n\r\n[RecipesRegs]\r\n"
                                      "RecipeName: Blade; CraftPrcnt: 2,5\r\nCraftPrcnt: 10\r\n";
    for (const char* Break : {"\n", "\r"}) {
        std::string Text;
        // Drops each line feed and puts Break in place of each carriage return, so a CRLF pair
        // becomes one break and the blank line survives.
        for (const char C : CrLf)
            if (C != '\n')
                Text += C == '\r' ? std::string(Break) : std::string(1, C);
        TQFR_Settings Other;
        TTempConfigFile File(Text);
        ASSERT_TRUE(Other.LoadFromFile(File.Path())) << testing::PrintToString(Text);
        ASSERT_EQ(Other.Recipes.size(), 1u);
        EXPECT_EQ(Other.Recipes[0]->UpgradeCost, 120);
        ASSERT_EQ(Other.Recipes[0]->Regs.size(), 2u);
        // 2,5 comes first in the file but second here, because the row with 10 is stronger.
        EXPECT_EQ(ToDouble(Other.Recipes[0]->Regs[1].CraftPrcnt), 2.5);
    }
}

TEST_F(LoaderTest, ReadsDecimalCommaAndRestoresTheSeparatorOnEveryPath) {
    // Makes the process-wide separator differ from the comma in the files. The checks after each
    // load compare it with this point.
    const TDecimalSeparatorScope UserPoint('.');
    const std::string Good =
        MainOk + "[Recipes]\r\nName: r\r\n[RecipesRegs]\r\nRecipeName: r; CraftPrcnt: 2,5\r\n";
    ASSERT_TRUE(Load(Good));
    EXPECT_EQ(ToDouble(Settings.Recipes[0]->Regs[0].CraftPrcnt), 2.5);
    EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, '.');

    TQFR_Settings Failing;
    // 2.5 is refused although the process separator is a point: the file format has its own
    // separator.
    TTempConfigFile Bad(MainOk + "[Recipes]\r\nName: r\r\n[RecipesRegs]\r\nCraftPrcnt: 2.5\r\n");
    EXPECT_FALSE(Failing.LoadFromFile(Bad.Path()));
    EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, '.');

    // The callback throws while the loader is reporting, so the load is left by an exception. It
    // needs the bad file, since a good one reports nothing.
    TQFR_Settings Throwing([](const std::string&) { throw std::runtime_error("sink failed"); });
    EXPECT_THROW(Throwing.LoadFromFile(Bad.Path()), std::runtime_error);
    EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, '.');
}

} // namespace

namespace {

// A configuration loaded again replaces the first, rows included, and one that is refused leaves the
// data as it was.
TEST(LoadAgainTest, ASecondLoadStartsCleanAndARefusedOneKeepsTheData) {
    const std::string Text = MainOk +
                             "[Reagents]\r\nName: Руда\r\n[Recipes]\r\nName: Клинок; ServerType: А\r\n"
                             "[RecipesRegs]\r\nRecipeName: Клинок; RegName: Руда; CraftPrcnt: 5\r\n"
                             "RegName: Руда; CraftPrcnt: 2,5\r\n";
    // Declared before Settings because the callback holds a reference to it.
    std::vector<std::string> Messages;
    TQFR_Settings Settings([&Messages](const std::string& Message) { Messages.push_back(Message); });
    TTempConfigFile First(Text);
    ASSERT_TRUE(Settings.LoadFromFile(First.Path()));
    // The same file again: rows or reagents added to the old ones would give 4 and 2 instead of 2
    // and 1.
    ASSERT_TRUE(Settings.LoadFromFile(First.Path()));
    ASSERT_EQ(Settings.Recipes.size(), 1u);
    EXPECT_EQ(Settings.Recipes[0]->Regs.size(), 2u);
    EXPECT_EQ(Settings.Reagents.size(), 1u);

    TTempConfigFile Refused(MainOk + "[Recipes]\r\nName: Щит; UpgradeCost: много\r\n");
    EXPECT_FALSE(Settings.LoadFromFile(Refused.Path()));
    // Counts all three loads, so it also shows that the two accepted ones reported nothing.
    EXPECT_EQ(Messages.size(), 1u);
    ASSERT_EQ(Settings.Recipes.size(), 1u);
    // The refused file has a recipe of another name, so finding the old one shows that nothing was
    // replaced.
    EXPECT_EQ(Settings.Recipes[0]->Name, "Клинок");
    EXPECT_EQ(Settings.Recipes[0]->Regs.size(), 2u);
}

} // namespace
