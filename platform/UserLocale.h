#pragma once

#include <string>

// The current user's language settings and conversion of text into the system's encoding, with a
// Windows and a POSIX implementation.

// The abbreviated language and country names of the user's default locale. Windows gives its
// three-letter names ("RUS", "RUS"; "PTG", "PRT"); POSIX gives the codes of the locale name ("ru", "RU").
struct RLocaleNames {
    std::string Language;
    std::string Country;
};

RLocaleNames UserLocaleNames();

// The name of the system's text encoding in the form ConvertFromUtf8 takes: "utf8", "cp" followed by
// a code page number ("cp1251"), or, outside Windows, another name iconv knows ("ISO-8859-5").
std::string SystemEncodingName();

// Text (UTF-8) in the named encoding; "utf8" leaves it unchanged. An unknown encoding, text that is not
// valid UTF-8 or a character the encoding lacks gives an empty string.
std::string ConvertFromUtf8(const std::string& Text, const std::string& Encoding);
