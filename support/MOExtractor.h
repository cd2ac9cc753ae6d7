#pragma once

#include "support/MOFile.h"

#include <memory>
#include <string>

// One message catalogue of one language, giving its translations in the system's text encoding.
class TMOExtractor final : public TMOFile {
public:
    // Reads Directory/FilePrefix<language>.mo when that file exists; the language is the user's own
    // when Language is "default". A missing or unreadable catalogue leaves Loaded false.
    TMOExtractor(const std::string& Directory, const std::string& FilePrefix, const std::string& Language);
    // A catalogue that translates nothing and reads no file.
    static std::unique_ptr<TMOExtractor> CreateEmpty();

    // The translation of Text in TargetEncoding, or Text itself when there is none or it cannot be
    // converted.
    std::string Translate(const std::string& Text) const;
    std::string GetLanguage() const;

    std::string FullLanguage;
    std::string Language;
    std::string TargetEncoding;
    std::string Directory;
    std::string FilePrefix;
    bool Empty = true;
    bool Loaded = false;

private:
    TMOExtractor();
};

// The name of the system's text encoding, as Translate converts to it ("utf8", "cp1251", ...).
// A console program on a cp1251 system works in cp866; this one has a window.
std::string SystemTextEncoding(bool ConsoleProgram = false);

// The codes a catalogue uses, from the abbreviated names of a locale: Language is the first two
// letters of the language name in lower case, FullLanguage adds "_" and the first two letters of
// the country name ("PRT" gives "PT", not "PR").
struct RLanguageCodes {
    std::string Language;
    std::string FullLanguage;
};

RLanguageCodes LanguageCodesOf(const std::string& LanguageName, const std::string& CountryName);
