/*
 * Chooses a catalogue file by language, has the base class parse it, and converts each text found
 * from UTF-8 to the system's encoding. The private constructor first fills in the locale's codes
 * and the encoding; the public one builds on it and then reads the file. Any failure falls back to
 * the untranslated text.
 */
#include "support/MOExtractor.h"

#include "platform/AsciiText.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"
#include "platform/UserLocale.h"

#include <exception>

namespace {

RLanguageCodes UserLanguageCodes() {
    const RLocaleNames Names = UserLocaleNames();
    return LanguageCodesOf(Names.Language, Names.Country);
}

} // namespace

// For example, "RUS" and "RUS" give "ru" and "ru_RU".
RLanguageCodes LanguageCodesOf(const std::string& LanguageName, const std::string& CountryName) {
    const std::string Country = CountryName == "PRT" ? "PT" : CountryName.substr(0, 2);
    RLanguageCodes Result;
    Result.Language = AsciiLowerCase(LanguageName.substr(0, 2));
    Result.FullLanguage = Result.Language + "_" + Country;
    return Result;
}

std::string SystemTextEncoding(bool ConsoleProgram) {
    std::string Name = SystemEncodingName();
    if (ConsoleProgram && Name == "cp1251")
        return "cp866";
    return Name;
}

TMOExtractor::TMOExtractor() {
    const RLanguageCodes Codes = UserLanguageCodes();
    FullLanguage = Codes.FullLanguage;
    Language = Codes.Language;
    TargetEncoding = SystemTextEncoding();
}

TMOExtractor::TMOExtractor(const std::string& ADirectory, const std::string& AFilePrefix,
                           const std::string& ALanguage)
    : TMOExtractor() {
    Directory = ADirectory;
    FilePrefix = AFilePrefix;
    // A given code is used as it stands, and FullLanguage keeps the locale's value even then.
    if (ALanguage != "default")
        Language = ALanguage;
    Empty = false;
    const std::string FileName = WithTrailingDelimiter(Directory) + FilePrefix + Language + ".mo";
    if (!FileExists(FileName))
        return;
    try {
        // A throw here skips the next line, so Loaded stays false and Translate returns its
        // argument.
        ReadFromFile(FileName);
        Loaded = true;
    } catch (const std::exception&) {
        // A catalogue that cannot be read is simply not there: the texts stay as built in.
    }
}

std::unique_ptr<TMOExtractor> TMOExtractor::CreateEmpty() {
    // std::make_unique could not reach the private constructor.
    return std::unique_ptr<TMOExtractor>(new TMOExtractor);
}

std::string TMOExtractor::Translate(const std::string& Text) const {
    if (!Loaded || Empty)
        return Text;
    // Catalogues are written in UTF-8 whatever their header says.
    const std::string Converted = ConvertFromUtf8(Lookup(Text), TargetEncoding);
    if (Converted.empty() && !Text.empty())
        return Text;
    return Converted;
}

std::string TMOExtractor::GetLanguage() const {
    return Language;
}
