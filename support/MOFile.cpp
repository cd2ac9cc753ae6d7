/*
 * Parses a binary message catalogue into a hash map from original to translation. The reader
 * checks the header and settles the byte order, then both string tables are checked against the
 * file size before an entry is read, and each string's own range is checked as it is taken. Any
 * violation throws. The new map replaces the old one only after the last entry, so a failed read
 * changes nothing.
 */
#include "support/MOFile.h"

#include "platform/FileSystem.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::uint32_t MOMagic = 0x950412de;
constexpr std::size_t HeaderSize = 28;
constexpr std::size_t TableEntrySize = 8;

[[noreturn]] void Refuse(const char* What) {
    throw std::runtime_error(std::string(What) + " in TMOFile.Create.");
}

// The catalogue's bytes with the byte order its magic number announced.
class TMOReader {
public:
    explicit TMOReader(std::string_view Data) : FData(Data) {
        // Must come before the first Word call, which does no range check of its own.
        if (FData.size() < HeaderSize)
            Refuse("File too short for an MO catalogue");
        // FBigEndian is still false here, so a big-endian file gives the swapped value 0xde120495.
        const std::uint32_t Magic = Word(0);
        if (Magic == MOMagic)
            FBigEndian = false;
        else if (Magic == ByteSwapped(MOMagic))
            FBigEndian = true;
        else
            Refuse("Bad magic number of an MO catalogue");
        // Major revisions other than 0 and 1 may change the layout.
        if ((Word(4) >> 16) > 1)
            Refuse("Unsupported revision of an MO catalogue");
    }

    // Builds the value from its most significant byte down: in little-endian order the bytes de 12
    // 04 95 are taken from last to first and give 0x950412de. The caller must ensure that Offset +
    // 4 lies within the data.
    std::uint32_t Word(std::size_t Offset) const {
        std::uint32_t Result = 0;
        for (std::size_t I = 0; I < 4; ++I) {
            const auto Byte = static_cast<unsigned char>(FData[Offset + (FBigEndian ? I : 3 - I)]);
            Result = (Result << 8) | Byte;
        }
        return Result;
    }

    // String number Index of the table at TableOffset, up to its first NUL: the rest of an original
    // is its plural, the rest of a translation its further plural forms.
    std::string_view TableString(std::uint32_t TableOffset, std::uint32_t Index) const {
        const std::uint64_t Entry = std::uint64_t{TableOffset} + std::uint64_t{Index} * TableEntrySize;
        const std::uint32_t Length = Word(static_cast<std::size_t>(Entry));
        const std::uint32_t Offset = Word(static_cast<std::size_t>(Entry) + 4);
        // The sum is 64-bit because in 32 bits an offset of 0xffffffff with length 2 would wrap to
        // 1 and pass.
        if (std::uint64_t{Offset} + Length > FData.size())
            Refuse("String outside the MO catalogue");
        const std::string_view Text = FData.substr(Offset, Length);
        // Without a NUL, find gives npos and the whole text is kept.
        return Text.substr(0, Text.find('\0'));
    }

    // Must pass before TableString reads from the table. Two entries at offset 28 need 28 + 2 * 8
    // = 44 bytes.
    void CheckTable(std::uint32_t TableOffset, std::uint32_t Count) const {
        if (std::uint64_t{TableOffset} + std::uint64_t{Count} * TableEntrySize > FData.size())
            Refuse("String table outside the MO catalogue");
    }

private:
    static std::uint32_t ByteSwapped(std::uint32_t W) {
        return (W >> 24) | ((W >> 8) & 0xff00u) | ((W << 8) & 0xff0000u) | (W << 24);
    }

    // A view only: the buffer must outlive the reader and the strings it hands out.
    std::string_view FData;
    bool FBigEndian = false;
};

} // namespace

TMOFile::TMOFile(const std::string& FileName) {
    ReadFromFile(FileName);
}

std::string TMOFile::Lookup(const std::string& Original) const {
    const auto Found = FTranslations.find(Original);
    return Found == FTranslations.end() ? std::string() : Found->second;
}

void TMOFile::ReadFromFile(const std::string& FileName) {
    std::string Data;
    if (ReadWholeFile(FileName, Data) != TReadFileOutcome::Read)
        Refuse("Cannot read the MO catalogue");

    const TMOReader Reader(Data);
    const std::uint32_t Count = Reader.Word(8);
    const std::uint32_t OriginalsOffset = Reader.Word(12);
    const std::uint32_t TranslationsOffset = Reader.Word(16);
    Reader.CheckTable(OriginalsOffset, Count);
    Reader.CheckTable(TranslationsOffset, Count);

    std::unordered_map<std::string, std::string> Translations;
    // The table checks have already bounded Count by an eighth of the file size, so a corrupt
    // count cannot demand a huge reservation.
    Translations.reserve(Count);
    for (std::uint32_t I = 0; I < Count; ++I) {
        const std::string_view Original = Reader.TableString(OriginalsOffset, I);
        const std::string_view Translation = Reader.TableString(TranslationsOffset, I);
        // The map copies both views into its own strings, and emplace keeps the first of duplicate
        // originals.
        if (!Original.empty())
            Translations.emplace(Original, Translation);
    }
    FTranslations = std::move(Translations);
}
