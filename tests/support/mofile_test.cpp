/*
 * Checks that the MO reader finds translations in well-formed catalogues and refuses damaged ones
 * with a message naming the fault. Most catalogues are built in memory, written to a scratch
 * directory and opened from there; one comes from msgfmt, so the reader is not tested against the
 * helper alone. Damage is made by cutting a good catalogue or overwriting one of its header or
 * table words.
 */
#include "support/MOFile.h"
#include "support/mocatalog_helpers.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace std::string_literals;

namespace {

// \x04 parts a context from its text, and NUL parts the singular from the plural and the plural
// forms from each other. The s suffix keeps those NULs in the strings. The plural entry's
// translation is the last string of the built file, which the cut-off cases below rely on.
const TMOEntries SampleEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Cancel", "Отмена"},
    {"File", "Файл"},
    {"menu\x04Open", "Открыть"},
    {"item\0items"s, "предмет\0предмета\0предметов"s},
};

class MOFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& Bytes) {
        const auto Path = Dir.Path() / "test.mo";
        WriteBytes(Path, Bytes);
        return Utf8Path(Path);
    }

    // The message of the error the file constructor raises, empty when it reads the file.
    std::string RefusalOf(const std::string& Bytes) {
        try {
            TMOFile Catalog(Write(Bytes));
        } catch (const std::runtime_error& Error) {
            // Other exception types are not caught and fail the test.
            return Error.what();
        }
        return {};
    }

    TScratchDir Dir;
};

// Takes WithParamInterface instead of TestWithParam because MOFileTest already brings in
// ::testing::Test, and a second such base would be ambiguous.
class MOFileByteOrderTest : public MOFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MOFileByteOrderTest, ReadsEntriesInEitherByteOrder) {
    const TMOFile Catalog(Write(MakeMOCatalog(SampleEntries, GetParam())));
    EXPECT_EQ(Catalog.Lookup("Cancel"), "Отмена");
    EXPECT_EQ(Catalog.Lookup("File"), "Файл");
    EXPECT_EQ(Catalog.Lookup("menu\x04Open"), "Открыть");
    // The context is part of the key, so the bare text finds nothing.
    EXPECT_EQ(Catalog.Lookup("Open"), "");
    EXPECT_EQ(Catalog.Lookup("Missing"), "");
    // A plural entry is found by its singular and gives the first form.
    EXPECT_EQ(Catalog.Lookup("item"), "предмет");
    EXPECT_EQ(Catalog.Lookup("items"), "");
    // The header describes the catalogue; it is no translation of the empty text.
    EXPECT_EQ(Catalog.Lookup(""), "");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, MOFileByteOrderTest, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "BigEndian" : "LittleEndian"; });

TEST(MOFileMsgfmtTest, ReadsCatalogueMadeByMsgfmt) {
    // QF_TEST_DATA_DIR has to be a string literal, since it is joined to the path by literal
    // concatenation.
    const TMOFile Catalog(QF_TEST_DATA_DIR "/mo/ru.mo");
    EXPECT_EQ(Catalog.Lookup("Exit"), "Выход");
    EXPECT_EQ(Catalog.Lookup("menu\x04Help"), "Справка");
    EXPECT_EQ(Catalog.Lookup("variant"), "вариант");
    EXPECT_EQ(Catalog.Lookup("Untranslated"), "");
}

TEST_F(MOFileTest, EmptyCatalogueHasNoEntries) {
    // This catalogue is the bare 28-byte header, the shortest file the reader accepts.
    EXPECT_EQ(RefusalOf(MakeMOCatalog({})), "");
    EXPECT_EQ(TMOFile().Lookup("File"), "");
}

TEST_F(MOFileTest, RefusesWhatIsNoCatalogue) {
    const std::string Good = MakeMOCatalog(SampleEntries);
    const auto Patched = [&](std::size_t Offset, std::uint32_t Value) {
        std::string Bytes = Good;
        PatchWord(Bytes, Offset, Value);
        return Bytes;
    };
    // Each table row is a length word followed by an offset word. With five entries the second
    // table starts at 68, so 68 holds the first translation's length and 72 its offset.
    const std::size_t FirstOriginal = 28, FirstTranslation = 28 + 8 * SampleEntries.size();
    // Each case passes the checks before the one it aims at, so the message shows which check
    // refused it; the 40 bytes of x are long enough to reach the magic number. Some values would
    // wrap in 32 bits: a table at 0xfffffff8 with 40 bytes of rows would seem to end at 32, inside
    // the file, and a length of 0xffffffff from offset 108 would seem to end at 107.
    const struct {
        const char* Case;
        std::string Bytes;
        const char* Message;
    } Cases[] = {
        {"empty file", "", "File too short for an MO catalogue in TMOFile.Create."},
        {"header cut short", Good.substr(0, 27), "File too short for an MO catalogue in TMOFile.Create."},
        {"text file", std::string(40, 'x'), "Bad magic number of an MO catalogue in TMOFile.Create."},
        {"revision 2", Patched(4, 0x20000), "Unsupported revision of an MO catalogue in TMOFile.Create."},
        {"too many entries", Patched(8, 0x10000000),
         "String table outside the MO catalogue in TMOFile.Create."},
        {"originals table outside", Patched(12, static_cast<std::uint32_t>(Good.size() - 8)),
         "String table outside the MO catalogue in TMOFile.Create."},
        {"translations table at 4 GiB", Patched(16, 0xfffffff8),
         "String table outside the MO catalogue in TMOFile.Create."},
        {"original longer than the file", Patched(FirstOriginal, 0xffffffff),
         "String outside the MO catalogue in TMOFile.Create."},
        {"translation starting past the end",
         Patched(FirstTranslation + 4, static_cast<std::uint32_t>(Good.size() + 1)),
         "String outside the MO catalogue in TMOFile.Create."},
        {"catalogue cut in its strings", Good.substr(0, Good.size() - 10),
         "String outside the MO catalogue in TMOFile.Create."},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(RefusalOf(C.Bytes), C.Message) << C.Case;

    // A string that ends exactly at the end of the file is inside it.
    std::string Bytes = Good;
    Bytes.pop_back(); // the last translation's NUL
    EXPECT_EQ(RefusalOf(Bytes), "");
}

TEST_F(MOFileTest, RefusesMissingFileAndDirectory) {
    EXPECT_THROW(TMOFile(Utf8Path(Dir.Path() / "none.mo")), std::runtime_error);
    EXPECT_THROW(TMOFile(Utf8Path(Dir.Path())), std::runtime_error);
}

} // namespace
