#include "platform/FileSystem.h"
#include "platform/TextEncoding_win.h"
#include "support/LCLFileInString.h"
#include "support/LCLTextFileInString.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <windows.h>

// The configuration is read while the player may have it open in an editor: the loader opens it
// for reading and lets others read and write it. These tests hold the file open from a second
// handle with the sharing modes editors use and check what the whole-file loader then gets.

namespace {

namespace fs = std::filesystem;

const std::string Content = "[Main]\r\nFormat=quillforge_ini\r\nVersion=1\r\n";

std::string Utf8(const fs::path& Path) {
    const auto Text = Path.u8string();
    return std::string(Text.begin(), Text.end());
}

class FileSharingWin : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("qf_win_" + std::to_string(std::random_device{}()));
        fs::create_directories(FDir);
        FFile = Utf8(FDir / "config.ini");
        std::ofstream(fs::u8path(FFile), std::ios::binary) << Content;
    }
    void TearDown() override {
        std::error_code Ignored;
        fs::remove_all(FDir, Ignored);
    }
    HANDLE Hold(DWORD Access, DWORD Share) const {
        return CreateFileW(Utf8ToUtf16(FFile).c_str(), Access, Share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    fs::path FDir;
    std::string FFile;
};

struct RHolder {
    const char* Name;
    DWORD Access;
    DWORD Share;
    bool Readable;
};

class FileHeldOpen : public FileSharingWin, public ::testing::WithParamInterface<RHolder> {};

TEST_P(FileHeldOpen, LoaderReadsOnlyWhatTheHolderShares) {
    const RHolder& Holder = GetParam();
    const HANDLE Other = Hold(Holder.Access, Holder.Share);
    ASSERT_NE(Other, INVALID_HANDLE_VALUE) << GetLastError();

    TTextFileInString Text;
    Text.Data = "left over from an earlier load";
    EXPECT_TRUE(Text.LoadFromFile(FFile));
    EXPECT_EQ(Text.Data, Holder.Readable ? Content : "");
    EXPECT_EQ(Text.Position, 1);
    // A locked file is told apart from an empty one, in the system's words.
    EXPECT_EQ(Text.ReadError.empty(), Holder.Readable) << Text.ReadError;

    std::string Data;
    std::string Reason;
    EXPECT_EQ(ReadWholeFile(FFile, Data, &Reason),
              Holder.Readable ? TReadFileOutcome::Read : TReadFileOutcome::Unreadable);
    EXPECT_EQ(Reason, Text.ReadError);
    CloseHandle(Other);
}

INSTANTIATE_TEST_SUITE_P(
    Win, FileHeldOpen,
    ::testing::Values(
        // An editor that has the file open for writing and lets others in.
        RHolder{"WriterSharingAll", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        // A writer that only lets readers in: the loader must itself allow writing to get in.
        RHolder{"WriterSharingRead", GENERIC_WRITE, FILE_SHARE_READ, true},
        RHolder{"ReaderSharingRead", GENERIC_READ, FILE_SHARE_READ, true},
        RHolder{"ReaderSharingNothing", GENERIC_READ, 0, false},
        RHolder{"WriterSharingNothing", GENERIC_READ | GENERIC_WRITE, 0, false},
        RHolder{"WriterSharingWriteOnly", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, false}),
    [](const ::testing::TestParamInfo<RHolder>& Info) { return std::string(Info.param.Name); });

TEST_F(FileSharingWin, LoaderLetsGoOfTheFile) {
    TFileInString Loaded;
    ASSERT_TRUE(Loaded.LoadFromFile(FFile));
    ASSERT_EQ(Loaded.Data, Content);
    // A handle left open would keep the player from saving or deleting the configuration.
    const HANDLE Exclusive = Hold(GENERIC_READ | GENERIC_WRITE | DELETE, 0);
    EXPECT_NE(Exclusive, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(Exclusive);
}

TEST_F(FileSharingWin, WindowsPathForms) {
    const std::string Dir = Utf8(FDir);
    ASSERT_NE(Dir.find('\\'), std::string::npos) << Dir;
    std::string Forward = FFile;
    for (char& C : Forward)
        if (C == '\\')
            C = '/';

    EXPECT_TRUE(FileExists(FFile));
    EXPECT_TRUE(FileExists(Forward));
    EXPECT_FALSE(DirectoryExists(FFile));
    EXPECT_TRUE(DirectoryExists(Dir));
    EXPECT_TRUE(DirectoryExists(Dir + "\\"));
    EXPECT_FALSE(FileExists(Dir + "\\"));
    EXPECT_TRUE(DirectoryExists(Dir.substr(0, 3))) << "drive root " << Dir.substr(0, 3);
    EXPECT_FALSE(FileExists(Dir.substr(0, 3)));

    TFileInString Loaded;
    Loaded.Data = "x";
    EXPECT_FALSE(Loaded.LoadFromFile(Dir + "\\"));
    EXPECT_EQ(Loaded.Data, "");
    EXPECT_TRUE(Loaded.LoadFromFile(Forward));
    EXPECT_EQ(Loaded.Data, Content);
}

} // namespace
