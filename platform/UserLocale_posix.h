#pragma once

#include "platform/UserLocale.h"

#include <string>

// The parts of the POSIX locale queries that depend only on their input, open to tests.

// A locale name of the form ll_CC[.encoding][@modifier]: Language is "ll" in lower case, Country the
// text between "_" and the encoding or modifier. "C", "POSIX", an empty name or one that does not
// start with two letters count as the default locale, "en" / "US".
RLocaleNames ParseLocaleName(const std::string& Name);

// The encoding name for a codeset as nl_langinfo reports it: "utf8" for UTF-8, "cpNNNN" for the
// Windows code pages (CP1251, WINDOWS-1251), otherwise the codeset itself.
std::string EncodingNameFromCodeset(const std::string& Codeset);
