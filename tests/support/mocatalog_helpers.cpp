/*
 * Builds MO catalogues in memory for the tests, in either byte order. The sizes of the header and
 * of both tables follow from the number of entries, so all offsets are known before any string is
 * written. Tables and strings grow side by side and are joined behind the header at the end.
 */
#include "support/mocatalog_helpers.h"

#include <stdexcept>

namespace {

// Shifts pick the bytes one by one, so the host's byte order does not matter: 0x01020304 becomes
// 04 03 02 01, or 01 02 03 04 when BigEndian.
void AppendWord(std::string& Out, std::uint32_t Value, bool BigEndian) {
    for (int I = 0; I < 4; ++I) {
        const int Shift = BigEndian ? 24 - 8 * I : 8 * I;
        Out += static_cast<char>((Value >> Shift) & 0xffu);
    }
}

} // namespace

std::string MakeMOCatalog(const TMOEntries& Entries, bool BigEndian) {
    const auto Count = static_cast<std::uint32_t>(Entries.size());
    // Seven header words of 4 bytes. With one entry the translations table is at 36 and the
    // strings start at 44.
    const std::uint32_t OriginalsOffset = 28;
    const std::uint32_t TranslationsOffset = OriginalsOffset + 8 * Count;
    const std::uint32_t HashOffset = TranslationsOffset + 8 * Count;
    std::uint32_t StringOffset = HashOffset;

    std::string Tables;
    std::string Strings;
    const auto AddTable = [&](bool Originals) {
        for (const auto& [Original, Translation] : Entries) {
            const std::string& S = Originals ? Original : Translation;
            AppendWord(Tables, static_cast<std::uint32_t>(S.size()), BigEndian);
            AppendWord(Tables, StringOffset, BigEndian);
            Strings += S;
            Strings += '\0';
            // The stored length leaves out the NUL, but the next string starts after it.
            StringOffset += static_cast<std::uint32_t>(S.size() + 1);
        }
    };
    // Originals must go first, as the header places their table first and both calls advance the
    // same StringOffset.
    AddTable(true);
    AddTable(false);

    std::string Result;
    AppendWord(Result, 0x950412de, BigEndian);
    AppendWord(Result, 0, BigEndian); // revision
    AppendWord(Result, Count, BigEndian);
    AppendWord(Result, OriginalsOffset, BigEndian);
    AppendWord(Result, TranslationsOffset, BigEndian);
    AppendWord(Result, 0, BigEndian); // hash table size
    AppendWord(Result, HashOffset, BigEndian);
    return Result + Tables + Strings;
}

void PatchWord(std::string& Catalog, std::size_t Offset, std::uint32_t Value) {
    std::string Word;
    AppendWord(Word, Value, false);
    Catalog.replace(Offset, 4, Word);
}
