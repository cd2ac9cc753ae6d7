#include "support/LCLFileInString.h"

#include "platform/FileSystem.h"

#include <limits>

TFileInString::~TFileInString() = default;

bool TFileInString::LoadFromFile(const std::string& FileName) {
    Data.clear();
    ReadError.clear();
    if (!FileExists(FileName))
        return false;
    // Whatever happens after the existence test, the caller judges by what Data holds; a file that
    // vanished meanwhile reads as empty.
    std::string Reason;
    if (ReadWholeFile(FileName, Data, &Reason) == TReadFileOutcome::Unreadable)
        ReadError = Reason.empty() ? "неизвестная ошибка" : Reason;
    return true;
}

std::int32_t TFileInString::Size() const {
    // The end position, Size + 1, must still be a 32-bit value.
    constexpr auto Largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1);
    return static_cast<std::int32_t>(Data.size() < Largest ? Data.size() : Largest);
}

std::string TFileInString::Substring(std::int32_t From, std::int32_t Count) const {
    // 64-bit sums: no argument pair can overflow the range test.
    if (From < 1 || Count < 0 || std::int64_t{From} + Count > std::int64_t{Size()} + 1)
        return {};
    return Data.substr(static_cast<std::size_t>(From - 1), static_cast<std::size_t>(Count));
}

bool EndsWithBackslash(const std::string& S) {
    return !S.empty() && S.back() == '\\';
}

std::string AddTrailingBackslash(const std::string& S) {
    return EndsWithBackslash(S) ? S : S + '\\';
}
