/*
 * Checks the translation manager and the catalogue object it holds: choosing a file by directory,
 * prefix and language, falling back to an empty catalogue, and converting translations to a target
 * encoding. Whatever cannot be translated or converted comes back as the original text, so callers
 * get something to show in every case. The fixture provides one good catalogue and two that cannot
 * be loaded. Later tests cover language codes, the system encoding, the global instance and the
 * path delimiter.
 */
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"
#include "support/TranslManager.h"
#include "support/mocatalog_helpers.h"

#include <gtest/gtest.h>

namespace {

// The trademark sign is there because cp1251 has it although it is no Cyrillic letter.
const TMOEntries RussianEntries = {{"Cancel", "Отмена"}, {"Exit", "Выход"}, {"Quality", "Качество ™"}};

// A program directory with Languages/ru.mo, a broken Languages/xx.mo and a directory Languages/dir.mo.
class TranslManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory has to exist before the catalogues can be written into it.
        std::filesystem::create_directory(Languages());
        WriteBytes(Languages() / "ru.mo", MakeMOCatalog(RussianEntries));
        WriteBytes(Languages() / "xx.mo", "not a catalogue");
        std::filesystem::create_directory(Languages() / "dir.mo");
        Manager.LanguagesDir = Utf8Path(Languages());
    }

    std::filesystem::path Languages() const { return Dir.Path() / "Languages"; }

    // Unloaded does not mean a null Catalog: an empty one takes its place, so Translate can still
    // be called and returns its argument.
    void ExpectUnloaded() const {
        EXPECT_FALSE(Manager.IsLoaded());
        EXPECT_EQ(Manager.GetLanguage(), "none");
        ASSERT_NE(Manager.Catalog, nullptr);
        EXPECT_TRUE(Manager.Catalog->Empty);
        EXPECT_FALSE(Manager.Catalog->Loaded);
        EXPECT_EQ(Manager.Catalog->Translate("Cancel"), "Cancel");
    }

    // Declared before Manager, so that Manager is destroyed first, while the directory object
    // still exists.
    TScratchDir Dir;
    TTranslManager Manager;
};

TEST_F(TranslManagerTest, NewManagerIsUnloaded) {
    ExpectUnloaded();
    EXPECT_EQ(Manager.CatalogPrefix, "");
    EXPECT_EQ(Manager.Catalog->Directory, "");
}

TEST_F(TranslManagerTest, LoadsNamedLanguage) {
    EXPECT_TRUE(Manager.LoadLanguage("ru"));
    EXPECT_TRUE(Manager.IsLoaded());
    EXPECT_EQ(Manager.GetLanguage(), "ru");
    ASSERT_NE(Manager.Catalog, nullptr);
    EXPECT_TRUE(Manager.Catalog->Loaded);
    EXPECT_FALSE(Manager.Catalog->Empty);

    Manager.Unload();
    ExpectUnloaded();
}

TEST_F(TranslManagerTest, FailedLoadLeavesManagerUnloaded) {
    for (const char* Name : {"de", "xx", "dir"}) {
        SCOPED_TRACE(Name);
        // A good catalogue is loaded before each attempt, so the check shows that failure discards
        // it. The three names stand for a missing file, a malformed one and a directory.
        ASSERT_TRUE(Manager.LoadLanguage("ru"));
        EXPECT_FALSE(Manager.LoadLanguage(Name));
        ExpectUnloaded();
    }
}

TEST_F(TranslManagerTest, PrefixComesBeforeLanguage) {
    WriteBytes(Languages() / "calc-de.mo", MakeMOCatalog({{"Exit", "Beenden"}}));
    Manager.CatalogPrefix = "calc-";
    // The file sought is calc-ru.mo; the ru.mo that does exist is not used in its place.
    EXPECT_FALSE(Manager.LoadLanguage("ru"));
    EXPECT_TRUE(Manager.LoadLanguage("de"));
    EXPECT_EQ(Manager.Catalog->FilePrefix, "calc-");
    // Set by hand because the initial encoding depends on the system running the test.
    Manager.Catalog->TargetEncoding = "utf8";
    EXPECT_EQ(Manager.Catalog->Translate("Exit"), "Beenden");
}

TEST_F(TranslManagerTest, DirectoryWithOrWithoutTrailingDelimiter) {
    const TMOExtractor WithDelim(Manager.LanguagesDir + PathDelim, "", "ru");
    EXPECT_TRUE(WithDelim.Loaded);
    const TMOExtractor Without(Manager.LanguagesDir, "", "ru");
    EXPECT_TRUE(Without.Loaded);
    // Directory keeps the path as it was given, without the delimiter needed to build the file
    // name.
    EXPECT_EQ(Without.Directory, Manager.LanguagesDir);
    EXPECT_EQ(Without.GetLanguage(), "ru");
}

// The same loaded catalogue serves all encodings: TargetEncoding takes effect at the next
// Translate, with no reload.
TEST_F(TranslManagerTest, TranslateGivesTranslationInTargetEncoding) {
    TMOExtractor Catalog(Manager.LanguagesDir, "", "ru");
    ASSERT_TRUE(Catalog.Loaded);
    Catalog.TargetEncoding = "utf8";
    EXPECT_EQ(Catalog.Translate("Cancel"), "Отмена");
    EXPECT_EQ(Catalog.Translate("Missing"), "Missing");
    EXPECT_EQ(Catalog.Translate(""), "");

    Catalog.TargetEncoding = "cp1251";
    // One byte for each of the six letters, where UTF-8 takes twelve.
    EXPECT_EQ(Catalog.Translate("Cancel"), "\xCE\xF2\xEC\xE5\xED\xE0");
    EXPECT_EQ(Catalog.Translate("Missing"), "Missing");

    // A translation the encoding cannot hold, or an encoding nobody knows: the text stays as it is.
    Catalog.TargetEncoding = "cp1252";
    // cp1252 has no Cyrillic letters, so the original is returned whole rather than with
    // substitute characters.
    EXPECT_EQ(Catalog.Translate("Exit"), "Exit");
    Catalog.TargetEncoding = "cp1251";
    EXPECT_EQ(Catalog.Translate("Quality"), "\xCA\xE0\xF7\xE5\xF1\xF2\xE2\xEE \x99");
    Catalog.TargetEncoding = "no-such-encoding";
    EXPECT_EQ(Catalog.Translate("Exit"), "Exit");
}

TEST(MOExtractorTest, EmptyCatalogueTranslatesNothing) {
    const auto Catalog = TMOExtractor::CreateEmpty();
    EXPECT_TRUE(Catalog->Empty);
    EXPECT_FALSE(Catalog->Loaded);
    EXPECT_EQ(Catalog->Directory, "");
    EXPECT_EQ(Catalog->FilePrefix, "");
    EXPECT_EQ(Catalog->TargetEncoding, SystemTextEncoding());
    EXPECT_EQ(Catalog->Language.size(), 2u);
    // Only the first three characters are compared, because the country depends on the system and
    // may be empty.
    EXPECT_EQ(Catalog->FullLanguage.substr(0, 3), Catalog->Language + "_");
    EXPECT_EQ(Catalog->Translate("Cancel"), "Cancel");
}

// Takes three-letter Windows names as well as two-letter codes. The country cannot simply be cut
// to two letters, since PRT would become PR instead of PT. An empty country still leaves the
// underscore, as in en_.
TEST(MOExtractorTest, LanguageCodesFromLocaleNames) {
    const struct {
        const char* LanguageName;
        const char* CountryName;
        const char* Language;
        const char* FullLanguage;
    } Cases[] = {
        {"RUS", "RUS", "ru", "ru_RU"}, {"PTG", "PRT", "pt", "pt_PT"}, {"ENU", "USA", "en", "en_US"},
        {"ru", "RU", "ru", "ru_RU"},   {"pt", "PT", "pt", "pt_PT"},   {"en", "", "en", "en_"},
    };
    for (const auto& C : Cases) {
        const RLanguageCodes Codes = LanguageCodesOf(C.LanguageName, C.CountryName);
        EXPECT_EQ(Codes.Language, C.Language) << C.LanguageName;
        EXPECT_EQ(Codes.FullLanguage, C.FullLanguage) << C.LanguageName << " " << C.CountryName;
    }
}

// The expected value is worked out from the windowed encoding because it varies by machine: cp1251
// turns into cp866 for a console, and any other encoding stays the same.
TEST(MOExtractorTest, ConsoleProgramOnCyrillicSystemUsesDosCodePage) {
    const std::string Windowed = SystemTextEncoding();
    EXPECT_EQ(SystemTextEncoding(true), Windowed == "cp1251" ? "cp866" : Windowed);
}

// The global pointer is valid only between the two calls, and freeing sets it back to null.
// Creating the instance sets its directory but loads no language.
TEST(TranslManagerInstanceTest, LivesFromCreateToFree) {
    CreateTranslManagerInstance();
    ASSERT_NE(TranslManagerInstance, nullptr);
    EXPECT_FALSE(TranslManagerInstance->IsLoaded());
    const std::string Exe = ExecutablePath();
    // The + 1 keeps the delimiter, so /opt/bin/app gives /opt/bin/. Were there no delimiter, npos
    // + 1 would wrap to 0 and give an empty directory.
    const std::string ProgramDir = Exe.substr(0, Exe.rfind(PathDelim) + 1);
    EXPECT_EQ(TranslManagerInstance->LanguagesDir, ProgramDir + "Languages");
    FreeTranslManagerInstance();
    EXPECT_EQ(TranslManagerInstance, nullptr);
}

// A delimiter already present is not doubled, and the empty path becomes the delimiter alone.
TEST(PathDelimTest, WithTrailingDelimiterUsesThePlatformDelimiter) {
    const std::string D(1, PathDelim);
    EXPECT_EQ(WithTrailingDelimiter("x"), "x" + D);
    EXPECT_EQ(WithTrailingDelimiter("x" + D), "x" + D);
    EXPECT_EQ(WithTrailingDelimiter(""), D);
}

} // namespace
