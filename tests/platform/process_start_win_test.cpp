#include "platform/ProcessStart.h"
#include "platform/TextEncoding_win.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

TEST(ProcessStartWin, DocumentsOpenInNotepad) {
    EXPECT_STREQ(DocumentViewer, "notepad.exe");
}

// The suite's own executable is a program that surely exists; asked to run no test it ends at once.
TEST(ProcessStartWin, StartsAProgramFoundByItsPath) {
    wchar_t Path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, Path, MAX_PATH), 0U);
    EXPECT_NO_THROW(StartDetachedProcess(Utf16ToUtf8(Path), "--gtest_filter=NoSuchSuite.*"));
}

TEST(ProcessStartWin, MissingProgramIsReportedWithCommandLineAndCode) {
    try {
        StartDetachedProcess("quillforge-no-such-program.exe", R"(C:\Мои игры\quillforge\readme.txt)");
        FAIL() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_EQ(
            std::string(Error.what()),
            R"(Не удалось запустить quillforge-no-such-program.exe "C:\Мои игры\quillforge\readme.txt": )"
            "код ошибки " +
                std::to_string(ERROR_FILE_NOT_FOUND));
    }
}

} // namespace
