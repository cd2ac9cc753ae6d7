#include "platform/FileSystem.h"
#include "platform/ProcessStart.h"
#include "platform/TextEncoding_win.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <windows.h>

// After windows.h, which it builds on.
#include <shellapi.h>

// The document viewer is started with CreateProcessW and must get its one argument whole, however
// the path is spelled. The started program here is this test executable again: told by the
// environment to run only ChildRecordsItsArgument, it writes the argument it received, as Windows
// programs parse their command line, into a file for the parent to compare.

namespace {

namespace fs = std::filesystem;

const char* const RecordVariable = "QF_WIN_CHILD_RECORD";

TEST(ProcessStartWin, ChildRecordsItsArgument) {
    const char* Record = std::getenv(RecordVariable);
    if (Record == nullptr)
        GTEST_SKIP() << "runs only when started by StartsTheProgramWithItsArgumentWhole";
    int Count = 0;
    wchar_t** Args = CommandLineToArgvW(GetCommandLineW(), &Count);
    ASSERT_NE(Args, nullptr);
    std::string Received = "argument count " + std::to_string(Count);
    if (Count == 2)
        Received = Utf16ToUtf8(Args[1]);
    LocalFree(Args);
    // Written under another name and renamed, so the parent never reads a half-written file.
    const std::string Partial = std::string(Record) + ".part";
    std::ofstream(fs::u8path(Partial), std::ios::binary) << Received;
    fs::rename(fs::u8path(Partial), fs::u8path(Record));
}

std::string WaitForFile(const fs::path& Path) {
    for (int Attempt = 0; Attempt < 300 && !fs::exists(Path); ++Attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

TEST(ProcessStartWin, StartsTheProgramWithItsArgumentWhole) {
    const fs::path Dir = fs::temp_directory_path() / ("qf_start_" + std::to_string(std::random_device{}()));
    fs::create_directories(Dir);
    const std::string Arguments[] = {
        R"(C:\Мои игры\Калькулятор крафта\readme.txt)",
        R"(C:\dir with blanks\)",
        R"(a\"b "quoted" & 100%)",
        "",
    };
    int Index = 0;
    for (const std::string& Argument : Arguments) {
        const fs::path Record = Dir / ("record" + std::to_string(Index++));
        SetEnvironmentVariableW(Utf8ToUtf16(RecordVariable).c_str(), Record.wstring().c_str());
        SetEnvironmentVariableW(L"GTEST_FILTER", L"ProcessStartWin.ChildRecordsItsArgument");
        SetEnvironmentVariableW(L"GTEST_BRIEF", L"1");
        StartDetachedProcess(ExecutablePath(), Argument);
        SetEnvironmentVariableW(L"GTEST_FILTER", nullptr);
        SetEnvironmentVariableW(L"GTEST_BRIEF", nullptr);
        SetEnvironmentVariableW(Utf8ToUtf16(RecordVariable).c_str(), nullptr);
        EXPECT_EQ(WaitForFile(Record), Argument);
    }
    std::error_code Ignored;
    fs::remove_all(Dir, Ignored);
}

TEST(ProcessStartWin, FailureNamesTheCommandLineAndTheSystemError) {
    try {
        StartDetachedProcess("qf-no-such-program.exe", "x");
        FAIL() << "no exception";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "Не удалось запустить qf-no-such-program.exe \"x\": код ошибки 2");
    }
}

} // namespace
