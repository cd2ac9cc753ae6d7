#include "platform/TextEncoding_win.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

// The version resource is what Explorer shows in the checker's file properties; read it back from
// the built executable the way Windows does.

namespace {

class VersionResourceWin : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring File = Utf8ToUtf16(QF_CLI_PATH);
        DWORD Ignored = 0;
        const DWORD Size = GetFileVersionInfoSizeW(File.c_str(), &Ignored);
        ASSERT_GT(Size, 0u) << "no version resource in " << QF_CLI_PATH << ", error " << GetLastError();
        FBlock.resize(Size);
        ASSERT_TRUE(GetFileVersionInfoW(File.c_str(), 0, Size, FBlock.data()));
    }

    void* Query(const std::wstring& SubBlock, UINT& Length) {
        void* Value = nullptr;
        Length = 0;
        if (!VerQueryValueW(FBlock.data(), SubBlock.c_str(), &Value, &Length))
            return nullptr;
        return Value;
    }

    std::vector<unsigned char> FBlock;
};

TEST_F(VersionResourceWin, NumbersAreTheProgramVersion) {
    UINT Length = 0;
    const auto* Fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", Length));
    ASSERT_NE(Fixed, nullptr);
    ASSERT_GE(Length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(Fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(Fixed->dwFileVersionMS, (0u << 16) | 1u);
    EXPECT_EQ(Fixed->dwFileVersionLS, (0u << 16) | 61u);
    EXPECT_EQ(Fixed->dwProductVersionMS, Fixed->dwFileVersionMS);
    EXPECT_EQ(Fixed->dwProductVersionLS, Fixed->dwFileVersionLS);
    EXPECT_EQ(Fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionResourceWin, TextsReadBackInTheirLanguage) {
    UINT Length = 0;
    const auto* Translation = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", Length));
    ASSERT_NE(Translation, nullptr);
    ASSERT_GE(Length, 2 * sizeof(WORD));
    wchar_t Block[16] = {};
    std::swprintf(Block, 16, L"%04x%04x", Translation[0], Translation[1]);

    const struct {
        const wchar_t* Name;
        std::string Expected;
    } Texts[] = {
        {L"FileVersion", "0.1.0.61"},
        {L"ProductVersion", "0.1.0.61"},
        {L"ProductName", "quillforge"},
        {L"OriginalFilename", "quillforge-cli.exe"},
        {L"FileDescription", "Калькулятор крафта для Велимории"},
    };
    for (const auto& Text : Texts) {
        const std::wstring Path = std::wstring(L"\\StringFileInfo\\") + Block + L"\\" + Text.Name;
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
        EXPECT_GT(Length, 1u) << Utf16ToUtf8(Name);
    }
}

} // namespace
