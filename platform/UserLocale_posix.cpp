#include "platform/UserLocale_posix.h"

#include "platform/AsciiText.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace {

// The first of the variables that is set and not empty, as setlocale would choose for the category.
std::string FirstSetVariable(std::initializer_list<const char*> Names) {
    for (const char* Name : Names) {
        const char* Value = std::getenv(Name);
        if (Value != nullptr && *Value != '\0')
            return Value;
    }
    return {};
}

// The encoding part of a locale name: between "." and "@" or the end.
std::string CodesetOfLocaleName(const std::string& Name) {
    const auto Dot = Name.find('.');
    if (Dot == std::string::npos)
        return {};
    const auto At = Name.find('@', Dot);
    return Name.substr(Dot + 1, At == std::string::npos ? std::string::npos : At - Dot - 1);
}

} // namespace

RLocaleNames ParseLocaleName(const std::string& Name) {
    if (Name.size() < 2 || !IsAsciiLetter(Name[0]) || !IsAsciiLetter(Name[1]) || Name == "POSIX")
        return {"en", "US"};
    RLocaleNames Result;
    Result.Language = {AsciiToLower(Name[0]), AsciiToLower(Name[1])};
    const auto Underscore = Name.find('_');
    if (Underscore != std::string::npos) {
        const auto End = Name.find_first_of(".@", Underscore);
        Result.Country =
            Name.substr(Underscore + 1, End == std::string::npos ? std::string::npos : End - Underscore - 1);
    }
    return Result;
}

std::string EncodingNameFromCodeset(const std::string& Codeset) {
    std::string Compact;
    for (char C : Codeset)
        if (C != '-' && C != '_')
            Compact += AsciiToLower(C);
    if (Compact == "utf8")
        return "utf8";
    for (std::string_view Prefix : {"cp", "windows"}) {
        if (Compact.starts_with(Prefix) && IsAsciiDigits(std::string_view(Compact).substr(Prefix.size())))
            return "cp" + Compact.substr(Prefix.size());
    }
    return Codeset;
}

RLocaleNames UserLocaleNames() {
    return ParseLocaleName(FirstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

std::string SystemEncodingName() {
    // The process locale stays untouched: the user's locale is only opened for the question.
    if (locale_t Locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        std::string Codeset = nl_langinfo_l(CODESET, Locale);
        freelocale(Locale);
        return EncodingNameFromCodeset(Codeset);
    }
    // The user's locale is not installed: its name still says which encoding the user works in.
    const std::string Codeset = CodesetOfLocaleName(FirstSetVariable({"LC_ALL", "LC_CTYPE", "LANG"}));
    return Codeset.empty() ? "utf8" : EncodingNameFromCodeset(Codeset);
}

std::string ConvertFromUtf8(const std::string& Text, const std::string& Encoding) {
    if (Encoding == "utf8")
        return Text;
    if (Text.empty())
        return {};
    std::string Target = Encoding;
    if (Encoding.starts_with("cp") && IsAsciiDigits(std::string_view(Encoding).substr(2)))
        Target = AsciiUpperCase(Encoding);
    iconv_t Converter = iconv_open(Target.c_str(), "UTF-8");
    if (Converter == reinterpret_cast<iconv_t>(-1))
        return {};

    std::string Input = Text; // iconv takes a non-const input pointer
    char* In = Input.data();
    std::size_t InLeft = Input.size();
    std::string Result(Text.size() * 2 + 16, '\0');
    std::size_t Done = 0;
    // One call of iconv, repeated with a larger buffer while the output does not fit.
    const auto Convert = [&](char** InPtr, std::size_t* InLeftPtr) {
        for (;;) {
            char* Out = Result.data() + Done;
            std::size_t OutLeft = Result.size() - Done;
            const std::size_t Rc = iconv(Converter, InPtr, InLeftPtr, &Out, &OutLeft);
            const int Error = errno;
            Done = static_cast<std::size_t>(Out - Result.data());
            if (Rc != static_cast<std::size_t>(-1))
                return true;
            if (Error != E2BIG)
                return false;
            Result.resize(Result.size() * 2);
        }
    };
    // The second call writes whatever a stateful encoding needs to end the text.
    const bool Converted = Convert(&In, &InLeft) && Convert(nullptr, nullptr);
    iconv_close(Converter);
    if (!Converted)
        return {};
    Result.resize(Done);
    return Result;
}
