/*
 * Reads the version block and the icon group back out of the built executables and compares them
 * with what the build should have put there. The parameterised fixture loads one executable's
 * whole version block before a test body runs, and the version tests then look values up in that
 * buffer instead of opening the file again. The icon test stands apart from the fixture: it maps
 * the GUI program as data and compares its icon group with the header of the .ico file. Without
 * QF_GUI_PATH only the command-line executable is checked and the icon test is not compiled.
 */
#include "platform/TextEncoding_win.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

// The version resource is what Explorer shows in a file's properties, and the first icon resource is
// the program's icon there and on the taskbar; read them back from the built executables the way
// Windows does.

namespace {

struct TExecutable {
    const char* Path;
    const char* FileName;
};

const TExecutable Executables[] = {
    {QF_CLI_PATH, "quillforge-cli.exe"},
#ifdef QF_GUI_PATH
    {QF_GUI_PATH, "quillforge.exe"},
#endif
};

class VersionResourceWin : public ::testing::TestWithParam<TExecutable> {
protected:
    void SetUp() override {
        const std::wstring File = Utf8ToUtf16(GetParam().Path);
        DWORD Ignored = 0;
        // A size of 0 means failure; the fatal assertion below then also keeps the test body from
        // running on an empty block.
        const DWORD Size = GetFileVersionInfoSizeW(File.c_str(), &Ignored);
        ASSERT_GT(Size, 0u) << "no version resource in " << GetParam().Path << ", error " << GetLastError();
        FBlock.resize(Size);
        ASSERT_TRUE(GetFileVersionInfoW(File.c_str(), 0, Size, FBlock.data()));
    }

    // The result points into FBlock, so it must not be freed and lasts only as long as that
    // buffer. Length is in bytes for the root block and the translation table, but in characters
    // for string values.
    void* Query(const std::wstring& SubBlock, UINT& Length) {
        void* Value = nullptr;
        Length = 0;
        if (!VerQueryValueW(FBlock.data(), SubBlock.c_str(), &Value, &Length))
            return nullptr;
        return Value;
    }

    std::vector<unsigned char> FBlock;
};

TEST_P(VersionResourceWin, NumbersAreTheProgramVersion) {
    UINT Length = 0;
    const auto* Fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", Length));
    ASSERT_NE(Fixed, nullptr);
    ASSERT_GE(Length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(Fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two version parts, high word first: 0 and 1 here, 0 and 61 below, together
    // 0.1.0.61. These numbers are literals, so they must change along with QF_PROJECT_VERSION.
    EXPECT_EQ(Fixed->dwFileVersionMS, (0u << 16) | 1u);
    EXPECT_EQ(Fixed->dwFileVersionLS, (0u << 16) | 61u);
    EXPECT_EQ(Fixed->dwProductVersionMS, Fixed->dwFileVersionMS);
    EXPECT_EQ(Fixed->dwProductVersionLS, Fixed->dwFileVersionLS);
    EXPECT_EQ(Fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_P(VersionResourceWin, TextsReadBackInTheirLanguage) {
    UINT Length = 0;
    const auto* Translation = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", Length));
    ASSERT_NE(Translation, nullptr);
    ASSERT_GE(Length, 2 * sizeof(WORD));
    wchar_t Block[16] = {};
    // String tables are keyed by language and code page as eight hex digits: 0x0419 and 0x04B0
    // would give "041904b0". Only the first pair is used.
    std::swprintf(Block, 16, L"%04x%04x", Translation[0], Translation[1]);

    const struct {
        const wchar_t* Name;
        std::string Expected;
    } Texts[] = {
        // The project's version, the one place it is written.
        {L"FileVersion", QF_PROJECT_VERSION},
        {L"ProductVersion", QF_PROJECT_VERSION},
        {L"ProductName", "quillforge"},
        {L"OriginalFilename", GetParam().FileName},
        {L"FileDescription", "Калькулятор крафта для Велимории"},
    };
    for (const auto& Text : Texts) {
        const std::wstring Path = std::wstring(L"\\StringFileInfo\\") + Block + L"\\" + Text.Name;
        // Query sets Length anew for each name; the guard below keeps a zero length from wrapping
        // around when 1 is subtracted.
        const auto* Value = static_cast<const wchar_t*>(Query(Path, Length));
        ASSERT_NE(Value, nullptr) << Utf16ToUtf8(Path);
        // Length counts the terminating NUL.
        EXPECT_EQ(Utf16ToUtf8(std::wstring(Value, Length > 0 ? Length - 1 : 0)), Text.Expected)
            << Utf16ToUtf8(Text.Name);
    }
    for (const wchar_t* Name : {L"CompanyName", L"LegalCopyright"}) {
        const std::wstring Path = std::wstring(L"\\StringFileInfo\\") + Block + L"\\" + Name;
        const auto* Value = static_cast<const wchar_t*>(Query(Path, Length));
        ASSERT_NE(Value, nullptr) << Utf16ToUtf8(Name);
        // An empty text still has length 1 for its NUL, so this demands at least one character.
        EXPECT_GT(Length, 1u) << Utf16ToUtf8(Name);
    }
}

INSTANTIATE_TEST_SUITE_P(Executables, VersionResourceWin, ::testing::ValuesIn(Executables),
                         [](const ::testing::TestParamInfo<TExecutable>& Info) {
                             // Test name suffixes must be unique and alphanumeric, which rules out
                             // the file names with their dots and hyphen.
                             return std::string(Info.param.FileName) == "quillforge.exe" ? "Gui" : "Cli";
                         });

#ifdef QF_GUI_PATH
// The icon group as the resource compiler stores it: the .ico file's header, then one entry per image.
#pragma pack(push, 2)
struct TIconGroupHeader {
    WORD Reserved;
    WORD Type;
    WORD Count;
};
#pragma pack(pop)

TEST(ProgramIconWin, IsTheShippedIconWithAllItsSizes) {
    std::FILE* Ico = std::fopen(QF_ICON_PATH, "rb");
    ASSERT_NE(Ico, nullptr) << QF_ICON_PATH;
    TIconGroupHeader FileHeader{};
    const std::size_t Read = std::fread(&FileHeader, sizeof(FileHeader), 1, Ico);
    std::fclose(Ico);
    ASSERT_EQ(Read, 1u);

    // Mapping as a data file gives access to resources without running the program's code.
    const HMODULE Program = LoadLibraryExW(Utf8ToUtf16(QF_GUI_PATH).c_str(), nullptr,
                                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(Program, nullptr) << GetLastError();
    const HRSRC Group = FindResourceW(Program, L"IDI_ICON1", RT_GROUP_ICON);
    ASSERT_NE(Group, nullptr) << "no icon IDI_ICON1 in " << QF_GUI_PATH;
    const HGLOBAL Loaded = LoadResource(Program, Group);
    ASSERT_NE(Loaded, nullptr);
    ASSERT_GE(SizeofResource(Program, Group), sizeof(TIconGroupHeader));
    const auto* Header = static_cast<const TIconGroupHeader*>(LockResource(Loaded));
    EXPECT_EQ(Header->Type, 1u);
    EXPECT_EQ(Header->Count, FileHeader.Count);
    // Header points into the mapped module, so the module is released only after the last read.
    FreeLibrary(Program);
}
#endif

} // namespace
