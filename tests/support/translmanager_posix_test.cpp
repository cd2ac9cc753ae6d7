/*
 * Checks how the POSIX build derives language, country and encoding from the locale variables, and
 * that the translation manager picks its catalogue by them. The environment is shared by the whole
 * process, so each test that changes it first creates a guard that clears the variables and later
 * restores them. The name parsers are tested apart from it, on plain strings.
 */
#include "platform/UserLocale_posix.h"
#include "support/TranslManager.h"
#include "support/mocatalog_helpers.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets the locale variables for one test and gives back the ones the process had.
class TLocaleEnvironment {
public:
    // The value is copied into a std::string before unsetenv, because the pointer from getenv may
    // not outlive the change.
    TLocaleEnvironment() {
        for (auto& [Name, Value] : FSaved) {
            if (const char* Current = std::getenv(Name))
                Value = Current;
            unsetenv(Name);
        }
    }
    // An empty optional means the variable was not set, which differs from set but empty, so such
    // a variable is removed rather than set to "".
    ~TLocaleEnvironment() {
        for (const auto& [Name, Value] : FSaved) {
            if (Value)
                setenv(Name, Value->c_str(), 1);
            else
                unsetenv(Name);
        }
    }
    // A copy would restore the variables when it is destroyed, while the test still needs its own
    // values.
    TLocaleEnvironment(const TLocaleEnvironment&) = delete;
    TLocaleEnvironment& operator=(const TLocaleEnvironment&) = delete;

    void Set(const char* Name, const char* Value) { setenv(Name, Value, 1); }

private:
    std::pair<const char*, std::optional<std::string>> FSaved[4] = {
        {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LC_CTYPE", {}}, {"LANG", {}}};
};

// The codeset after the dot and the modifier after @ are dropped. The language is put in lower
// case but the country is kept as written, so PT_br gives pt and br. Names without a usable
// language, such as C, POSIX or an empty one, fall back to en and US.
TEST(UserLocalePosixTest, ParsesLocaleNames) {
    const struct {
        const char* Name;
        const char* Language;
        const char* Country;
    } Cases[] = {
        {"ru_RU.UTF-8", "ru", "RU"}, {"ru_RU", "ru", "RU"},
        {"de_AT@euro", "de", "AT"},  {"sr_RS.UTF-8@latin", "sr", "RS"},
        {"PT_br", "pt", "br"},       {"en", "en", ""},
        {"C", "en", "US"},           {"C.UTF-8", "en", "US"},
        {"POSIX", "en", "US"},       {"", "en", "US"},
        {"1x_YY", "en", "US"},
    };
    for (const auto& C : Cases) {
        const RLocaleNames Names = ParseLocaleName(C.Name);
        EXPECT_EQ(Names.Language, C.Language) << C.Name;
        EXPECT_EQ(Names.Country, C.Country) << C.Name;
    }
}

// Code pages become cp and their number, whether written CP1251 or WINDOWS-1251. Names that match
// no rule come back unchanged, and so does CP with no number.
TEST(UserLocalePosixTest, MapsCodesetsToEncodingNames) {
    const struct {
        const char* Codeset;
        const char* Encoding;
    } Cases[] = {
        {"UTF-8", "utf8"},
        {"utf8", "utf8"},
        {"CP1251", "cp1251"},
        {"WINDOWS-1251", "cp1251"},
        {"ISO-8859-5", "ISO-8859-5"},
        {"ANSI_X3.4-1968", "ANSI_X3.4-1968"},
        {"KOI8-R", "KOI8-R"},
        {"CP", "CP"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(EncodingNameFromCodeset(C.Codeset), C.Encoding) << C.Codeset;
}

// Each step sets a variable that outranks the earlier ones: LC_ALL before LC_MESSAGES before LANG.
// An empty LC_ALL counts as not set, so de stays in force.
TEST(UserLocalePosixTest, LanguageComesFromFirstSetVariable) {
    TLocaleEnvironment Environment;
    EXPECT_EQ(UserLocaleNames().Language, "en");
    Environment.Set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(UserLocaleNames().Language, "ru");
    Environment.Set("LC_MESSAGES", "de_DE");
    EXPECT_EQ(UserLocaleNames().Language, "de");
    Environment.Set("LC_ALL", "");
    EXPECT_EQ(UserLocaleNames().Language, "de");
    Environment.Set("LC_ALL", "fr_FR");
    EXPECT_EQ(UserLocaleNames().Country, "FR");
}

TEST(UserLocalePosixTest, EncodingOfUserLocale) {
    TLocaleEnvironment Environment;
    Environment.Set("LANG", "C.UTF-8");
    EXPECT_EQ(SystemEncodingName(), "utf8");
    // LC_CTYPE outranks LANG for the encoding. ANSI_X3.4-1968 is the name glibc reports for the
    // ASCII of the C locale.
    Environment.Set("LC_CTYPE", "C");
    EXPECT_EQ(SystemEncodingName(), "ANSI_X3.4-1968");
    // A locale that is not installed: the encoding its name gives.
    Environment.Set("LC_ALL", "xx_YY.CP1251");
    EXPECT_EQ(SystemEncodingName(), "cp1251");
    // With neither an installed locale nor a codeset in the name, the result is utf8.
    Environment.Set("LC_ALL", "xx_YY");
    EXPECT_EQ(SystemEncodingName(), "utf8");
}

TEST(TranslManagerPosixTest, LoadsUserLanguageByDefault) {
    TLocaleEnvironment Environment;
    Environment.Set("LANG", "ru_RU.UTF-8");
    TScratchDir Dir;
    WriteBytes(Dir.Path() / "ru.mo", MakeMOCatalog({{"Cancel", "Отмена"}}));

    TTranslManager Manager;
    // Must be set before loading, as ru.mo is looked for in this directory.
    Manager.LanguagesDir = Utf8Path(Dir.Path());
    EXPECT_TRUE(Manager.LoadDefaultLanguage());
    EXPECT_TRUE(Manager.IsLoaded());
    EXPECT_EQ(Manager.GetLanguage(), "ru");
    EXPECT_EQ(Manager.Catalog->FullLanguage, "ru_RU");
    EXPECT_EQ(Manager.Catalog->TargetEncoding, "utf8");
    EXPECT_EQ(Manager.Catalog->Translate("Cancel"), "Отмена");

    Environment.Set("LANG", "de_DE.UTF-8");
    // The environment is read again on each call. There is no de.mo here, and the failed load also
    // drops the Russian catalogue instead of keeping it.
    EXPECT_FALSE(Manager.LoadDefaultLanguage());
    EXPECT_EQ(Manager.GetLanguage(), "none");
}

} // namespace
