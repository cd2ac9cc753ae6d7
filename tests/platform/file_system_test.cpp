/*
 * Checks the file queries and the whole-file reader against real files in a scratch directory,
 * then checks that ExecutablePath() names an existing file.
 */
#include "common/ScratchDir.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    std::string Write(const std::string& Name, const std::string& Content) {
        return FScratch.Write(Name, Content);
    }
    static std::string Utf8(const fs::path& Path) { return Utf8Path(Path); }
    TScratchDir FScratch;
    // Initialised by a call on FScratch, so it must stay declared after it.
    const fs::path& FDir = FScratch.Path();
};

TEST_F(FileSystemTest, TellsFilesFromDirectories) {
    const std::string File = Write("a.ini", "x");
    const std::string Dir = Utf8(FDir);
    EXPECT_TRUE(FileExists(File));
    EXPECT_FALSE(DirectoryExists(File));
    EXPECT_FALSE(FileExists(Dir));
    EXPECT_TRUE(DirectoryExists(Dir));
    EXPECT_FALSE(FileExists(Dir + PathDelim + "missing.ini"));
    EXPECT_FALSE(DirectoryExists(Dir + PathDelim + "missing"));
    EXPECT_FALSE(FileExists(""));
    // A C call would stop at the NUL and find the existing a.ini; the whole string names no file.
    EXPECT_FALSE(FileExists(File + std::string(1, '\0') + "tail"));
}

TEST_F(FileSystemTest, ReadsEveryByteUnchanged) {
    // The explicit length carries the content past the embedded NUL, where the const char*
    // constructor would stop.
    const std::string Content = std::string("\xEF\xBB\xBF[Main]\r\nA=\xD0\xAF\r\n\0\x0C\r", 19);
    const std::string File = Write("\xD0\xBD\xD0\xB0\xD1\x81\xD1\x82\xD1\x80.ini", Content);
    std::string Data = "old";
    EXPECT_EQ(ReadWholeFile(File, Data), TReadFileOutcome::Read);
    EXPECT_EQ(Data, Content);
}

TEST_F(FileSystemTest, ReadOutcomes) {
    // Starts non-empty so that a read which leaves old data behind is noticed; the empty and the
    // missing file must both clear it.
    std::string Data = "old";
    EXPECT_EQ(ReadWholeFile(Write("empty", ""), Data), TReadFileOutcome::Read);
    EXPECT_EQ(Data, "");

    Data = "old";
    EXPECT_EQ(ReadWholeFile(Utf8(FDir / "missing"), Data), TReadFileOutcome::Missing);
    EXPECT_EQ(Data, "");
    // A directory counts as Missing, not as Unreadable.
    EXPECT_EQ(ReadWholeFile(Utf8(FDir), Data), TReadFileOutcome::Missing);
}

TEST(ExecutablePath, NamesThisTestProgram) {
    const std::string Path = ExecutablePath();
    EXPECT_TRUE(FileExists(Path)) << Path;
    EXPECT_NE(Path.find("platform_tests"), std::string::npos) << Path;
}

} // namespace
