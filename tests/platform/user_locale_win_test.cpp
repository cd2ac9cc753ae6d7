#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "platform/UserLocale.h"
#include "support/MOExtractor.h"
#include "support/TranslManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

// What the program takes from the user's regional settings on Windows. The suite runs once per
// locale (Wine takes the user's locale from LC_ALL); QF_WIN_TEST_LOCALE names the row of the table
// that the run expects. Without it the suite has nothing to compare with and is skipped.

namespace {

namespace fs = std::filesystem;

struct RLocaleCase {
    const char* Name;
    const char* LanguageName;
    const char* CountryName;
    const char* Encoding;
    const char* Language;
    const char* FullLanguage;
    char DecimalSeparator;
    const char* ThousandSeparator;
    // "Привет" in the locale's code page; empty when the code page has no Cyrillic letters.
    const char* GreetingInCodePage;
};

const RLocaleCase Cases[] = {
    {"en_US", "ENU", "USA", "cp1252", "en", "en_US", '.', ",", ""},
    {"ru_RU", "RUS", "RUS", "cp1251", "ru", "ru_RU", ',', "\xC2\xA0", "\xCF\xF0\xE8\xE2\xE5\xF2"},
    // Portugal's three-letter country name does not start with its two-letter code.
    {"pt_PT", "PTG", "PRT", "cp1252", "pt", "pt_PT", ',', "\xC2\xA0", ""},
};

const std::string Greeting = "Привет";

class UserLocaleWin : public ::testing::Test {
protected:
    void SetUp() override {
        const char* Name = std::getenv("QF_WIN_TEST_LOCALE");
        if (Name == nullptr)
            GTEST_SKIP() << "QF_WIN_TEST_LOCALE is not set";
        for (const RLocaleCase& Case : Cases)
            if (std::string(Name) == Case.Name)
                FCase = &Case;
        ASSERT_NE(FCase, nullptr) << "no expectations for " << Name;
    }
    const RLocaleCase* FCase = nullptr;
};

TEST_F(UserLocaleWin, NamesAndCodePage) {
    const RLocaleNames Names = UserLocaleNames();
    EXPECT_EQ(Names.Language, FCase->LanguageName);
    EXPECT_EQ(Names.Country, FCase->CountryName);
    EXPECT_EQ(SystemEncodingName(), FCase->Encoding);
    EXPECT_EQ(SystemTextEncoding(), FCase->Encoding);

    const auto Catalog = TMOExtractor::CreateEmpty();
    EXPECT_EQ(Catalog->Language, FCase->Language);
    EXPECT_EQ(Catalog->FullLanguage, FCase->FullLanguage);
    EXPECT_EQ(Catalog->TargetEncoding, FCase->Encoding);
}

TEST_F(UserLocaleWin, ConversionIntoTheCodePage) {
    EXPECT_EQ(ConvertFromUtf8(Greeting, SystemEncodingName()), FCase->GreetingInCodePage);
    EXPECT_EQ(ConvertFromUtf8("plain text", SystemEncodingName()), "plain text");
    // The console code page of Russian Windows, whatever the user's locale.
    EXPECT_EQ(ConvertFromUtf8(Greeting, "cp866"), "\x8F\xE0\xA8\xA2\xA5\xE2");
    EXPECT_EQ(ConvertFromUtf8(Greeting, "cp1251"), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST_F(UserLocaleWin, RegionalNumberSeparators) {
    const TNumberFormat Regional = UserRegionalNumberFormat();
    EXPECT_EQ(Regional.DecimalSeparator, FCase->DecimalSeparator);
    EXPECT_EQ(Regional.ThousandSeparator, FCase->ThousandSeparator);

    const TNumberFormat Saved = ProcessNumberFormat();
    InitProcessNumberFormatFromUserSettings();
    const std::string Separator(1, FCase->DecimalSeparator);
    EXPECT_EQ(FloatToStrGeneral(1234.5), "1234" + Separator + "5");
    EXPECT_EQ(TryStrToFloat("0" + Separator + "25"), 0.25);
    {
        // The configuration is read with a decimal comma whatever the user's settings say.
        const TDecimalSeparatorScope Comma(',');
        EXPECT_EQ(StrToFloat("2,5"), 2.5);
    }
    EXPECT_EQ(ProcessNumberFormat().DecimalSeparator, FCase->DecimalSeparator);
    ProcessNumberFormat() = Saved;
}

// A catalogue with one entry, "Hello" -> "Привет", in the GNU gettext MO layout.
std::string OneEntryCatalogue() {
    const std::string Original = "Hello";
    const std::string Translation = Greeting;
    std::string Out;
    const auto Put = [&Out](std::uint32_t Value) {
        for (int Shift = 0; Shift < 32; Shift += 8)
            Out.push_back(static_cast<char>((Value >> Shift) & 0xFFu));
    };
    const std::uint32_t Header = 28, Originals = Header, Translations = Originals + 8,
                        Strings = Translations + 8;
    Put(0x950412DEu);
    Put(0);
    Put(1);
    Put(Originals);
    Put(Translations);
    Put(0);
    Put(Strings);
    Put(static_cast<std::uint32_t>(Original.size()));
    Put(Strings);
    Put(static_cast<std::uint32_t>(Translation.size()));
    Put(Strings + static_cast<std::uint32_t>(Original.size()) + 1);
    Out += Original + '\0' + Translation + '\0';
    return Out;
}

TEST_F(UserLocaleWin, DefaultLanguageCatalogue) {
    const fs::path Dir = fs::temp_directory_path() / ("qf_lang_" + std::to_string(std::random_device{}()));
    fs::create_directories(Dir);
    std::ofstream(Dir / "ru.mo", std::ios::binary) << OneEntryCatalogue();
    const auto DirText = Dir.u8string();

    TTranslManager Manager;
    Manager.LanguagesDir = std::string(DirText.begin(), DirText.end());
    const bool Russian = std::string(FCase->Language) == "ru";
    EXPECT_EQ(Manager.LoadDefaultLanguage(), Russian);
    EXPECT_EQ(Manager.GetLanguage(), Russian ? "ru" : "none");
    if (Russian) {
        EXPECT_EQ(Manager.Catalog->Translate("Hello"), FCase->GreetingInCodePage);
    }

    Manager.Unload();
    std::error_code Ignored;
    fs::remove_all(Dir, Ignored);
}

} // namespace
