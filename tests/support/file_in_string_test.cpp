/*
 * Checks two classes that hold a whole file in a string: loading it, cutting substrings by
 * position, and walking through the text line by line. Positions count from 1, so the place after
 * the last character is Size + 1, and reading stops there. LoadFromFile replaces the earlier
 * contents whether or not it succeeds, which is why several tests load or set old text first. Line
 * splitting is driven by a table of texts, and the remaining tests probe positions at and beyond
 * both ends. The backslash helpers for paths are checked last.
 */
#include "common/ScratchDir.h"
#include "platform/FileSystem.h"
#include "support/LCLFileInString.h"
#include "support/LCLTextFileInString.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

class FileInStringTest : public ::testing::Test {
protected:
    std::string Write(const std::string& Name, const std::string& Content) {
        return FScratch.Write(Name, Content);
    }
    TScratchDir FScratch;
    // Declared after FScratch because members are initialised in declaration order and this one
    // calls FScratch.Path().
    const fs::path& FDir = FScratch.Path();
};

TEST_F(FileInStringTest, LoadsTheBytesUnchanged) {
    // The length is given because the text holds a NUL, at which a plain C string would end: 3
    // bytes of BOM and 7 of text make 10. The literal is split after \xBF since the following a
    // would otherwise be read as another hex digit.
    const std::string Content("\xEF\xBB\xBF"
                              "a\r\nb\0c\n",
                              10);
    TFileInString File;
    EXPECT_TRUE(File.LoadFromFile(Write("a.ini", Content)));
    EXPECT_EQ(File.Data, Content);
    EXPECT_EQ(File.Size(), 10);
}

TEST_F(FileInStringTest, MissingFileOrDirectoryGivesFalseAndForgetsOldText) {
    TTextFileInString File;
    ASSERT_TRUE(File.LoadFromFile(Write("a.ini", "one\ntwo")));
    // Moves Position from 1 to 5, so the later check for 1 proves that the failed load reset it.
    File.ReadLine();
    EXPECT_FALSE(File.LoadFromFile((FDir / "missing.ini").string()));
    EXPECT_EQ(File.Data, "");
    EXPECT_EQ(File.Position, 1);

    File.SetText("old");
    EXPECT_FALSE(File.LoadFromFile(FDir.string()));
    EXPECT_EQ(File.Data, "");
}

TEST_F(FileInStringTest, EmptyFileIsAtItsEndAtOnce) {
    TTextFileInString File;
    EXPECT_TRUE(File.LoadFromFile(Write("empty.ini", "")));
    EXPECT_EQ(File.Size(), 0);
    EXPECT_TRUE(File.IsEOF());
    EXPECT_EQ(File.ReadLine(), "");
    EXPECT_EQ(File.Position, 1);
}

#ifdef _WIN32
TEST_F(FileInStringTest, FileHeldWithoutSharingGivesTrueAndNoText) {
    const std::string Path = Write("locked.ini", "secret");
    // Share mode 0 refuses every other open until the handle is closed, so Holder has to stay open
    // across LoadFromFile.
    const HANDLE Holder = CreateFileW(fs::path(Path).wstring().c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
    TFileInString File;
    File.Data = "old";
    EXPECT_TRUE(File.LoadFromFile(Path));
    EXPECT_EQ(File.Data, "");
    CloseHandle(Holder);
}
#else
// The result of LoadFromFile tells whether the file exists, not whether it could be read: a file
// without read permission gives true with empty Data, while a missing one gives false.
TEST_F(FileInStringTest, ExistingButUnreadableFileGivesTrueAndNoText) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string Path = Write("locked.ini", "secret");
    fs::permissions(Path, fs::perms::none);
    TFileInString File;
    File.Data = "old";
    EXPECT_TRUE(File.LoadFromFile(Path));
    EXPECT_EQ(File.Data, "");
}
#endif

// The lines ReadLine delivers until IsEOF, and the position after each.
std::vector<std::string> ReadAllLines(TTextFileInString& File) {
    std::vector<std::string> Lines;
    // Ends only because ReadLine moves Position forward on every call before the end; a blank line
    // that left it in place would loop for ever.
    while (!File.IsEOF())
        Lines.push_back(File.ReadLine());
    return Lines;
}

struct LinesCase {
    const char* Text;
    std::vector<std::string> Lines;
};

class ReadLineTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReadLineTable, SplitsIntoLines) {
    TTextFileInString File;
    File.SetText(GetParam().Text);
    EXPECT_EQ(ReadAllLines(File), GetParam().Lines) << '"' << GetParam().Text << '"';
    // Holds with and without a final break: "one\r\ntwo" has 8 characters and leaves Position at
    // 9.
    EXPECT_EQ(File.Position, File.Size() + 1);
}

// CR LF counts as one break, and CR, LF or form feed alone as one each. Two breaks in a row give
// an empty line between them, but a break at the very end adds no further line, so "\r" is one
// empty line and not two.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLineTable,
    ::testing::Values(LinesCase{"one\r\ntwo\r\n", {"one", "two"}}, LinesCase{"one\r\ntwo", {"one", "two"}},
                      LinesCase{"one\ntwo\n", {"one", "two"}}, LinesCase{"one\rtwo\r", {"one", "two"}},
                      LinesCase{"one\ftwo", {"one", "two"}}, LinesCase{"\r\n\r\nx", {"", "", "x"}},
                      LinesCase{"a\n\nb", {"a", "", "b"}}, LinesCase{"a\r\rb", {"a", "", "b"}},
                      LinesCase{"a\n\r\nb", {"a", "", "b"}}, LinesCase{"\r", {""}}, LinesCase{"x", {"x"}}));

TEST(TextFileInString, BlankLineMovesPastItsBreak) {
    TTextFileInString File;
    File.SetText("\r\nnext");
    EXPECT_EQ(File.ReadLine(), "");
    EXPECT_EQ(File.Position, 3);
    EXPECT_EQ(File.ReadLine(), "next");
}

TEST(TextFileInString, ReadLineAtPeeksWithoutMoving) {
    TTextFileInString File;
    // [Main] takes 1 to 6, CR and LF 7 and 8, A=1 starts at 9, and the last LF is 13, so Size is
    // 13.
    File.SetText("[Main]\r\nA=1\r\n");
    File.Position = 9;
    EXPECT_EQ(File.ReadLineAt(9), "A=1");
    EXPECT_EQ(File.Position, 9);
    EXPECT_EQ(File.ReadLine(), "A=1");
    EXPECT_EQ(File.ReadLineAt(7), "");  // on the CR
    EXPECT_EQ(File.ReadLineAt(14), ""); // Size + 1
    for (const std::int32_t Pos : {0, -1, 15, Int32Max, Int32Min})
        EXPECT_EQ(File.ReadLineAt(Pos), "") << Pos;
}

// Position is a plain field that callers may set to anything, and ReadLine brings it back into
// range. With 5 characters, a huge Position ends at 6, the end of the text, and a hugely negative
// one reads from the first character.
TEST(TextFileInString, PositionsOutsideTheTextStayDefined) {
    TTextFileInString File;
    File.SetText("ab\ncd");
    File.Position = Int32Max;
    EXPECT_EQ(File.ReadLine(), "");
    EXPECT_TRUE(File.IsEOF());
    EXPECT_EQ(File.Position, 6);

    File.Position = Int32Min;
    EXPECT_FALSE(File.IsEOF());
    EXPECT_EQ(File.ReadLine(), "ab");
    EXPECT_EQ(File.Position, 4);
}

TEST(FileInString, SubstringKeepsWithinTheText) {
    TFileInString File;
    File.Data = "abcdef";
    EXPECT_EQ(File.Substring(4, 3), "def"); // From + Count = Size + 1
    // A range that runs over the end gives nothing rather than a shortened piece: 4 + 4 is 8,
    // beyond Size + 1 = 7.
    EXPECT_EQ(File.Substring(4, 4), "");
    EXPECT_EQ(File.Substring(1, 6), "abcdef");
    EXPECT_EQ(File.Substring(7, 0), "");
    EXPECT_EQ(File.Substring(2, 0), "");
    EXPECT_EQ(File.Substring(0, 2), "");
    EXPECT_EQ(File.Substring(2, -1), "");
    // From + Count does not fit in 32 bits here, nor in the last case, so a bounds check made with
    // a plain 32-bit sum would overflow.
    EXPECT_EQ(File.Substring(Int32Max, Int32Max), "");
    EXPECT_EQ(File.Substring(Int32Min, Int32Max), "");
    EXPECT_EQ(File.Substring(1, Int32Max), "");
}

// Only the backslash counts, on every platform: a path ending in a slash still gets one, and so
// does the empty path.
TEST(PathRoutines, TrailingBackslash) {
    EXPECT_FALSE(EndsWithBackslash(""));
    EXPECT_FALSE(EndsWithBackslash("C:\\x"));
    EXPECT_FALSE(EndsWithBackslash("/usr/"));
    EXPECT_TRUE(EndsWithBackslash("C:\\x\\"));
    EXPECT_EQ(AddTrailingBackslash("C:\\x"), "C:\\x\\");
    EXPECT_EQ(AddTrailingBackslash("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(AddTrailingBackslash(""), "\\");
    EXPECT_EQ(AddTrailingBackslash("/opt/qf/"), "/opt/qf/\\");
}

} // namespace
