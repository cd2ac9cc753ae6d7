#include "platform/ProcessStart.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Deadlines only bound how long a broken start can hold the suite; they measure nothing.
constexpr auto Patience = 20s;

// Children of this process that exist now, zombies included (Linux /proc).
int ChildCount() {
    int Count = 0;
    DIR* Proc = opendir("/proc");
    if (Proc == nullptr)
        return -1;
    while (const dirent* Entry = readdir(Proc)) {
        std::ifstream Stat(std::string("/proc/") + Entry->d_name + "/stat");
        std::string Line;
        if (!std::getline(Stat, Line))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets, so read after the last ')'.
        const auto Close = Line.rfind(')');
        if (Close == std::string::npos)
            continue;
        char State = 0;
        long Parent = 0;
        if (std::sscanf(Line.c_str() + Close + 1, " %c %ld", &State, &Parent) == 2 && Parent == getpid())
            ++Count;
    }
    closedir(Proc);
    return Count;
}

class ProcessStartPosixTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("qf_ps_" + std::to_string(std::random_device{}())) /
               fs::u8path("папка с пробелами");
        fs::create_directories(FDir);
    }
    void TearDown() override {
        std::error_code Ignored;
        fs::remove_all(FDir.parent_path(), Ignored);
    }
    fs::path FDir;
};

// cat blocks on opening a FIFO until a writer comes: the start must return while the child is still
// running, the path with blanks must reach it as one argument, and once it ends nothing is left behind.
TEST_F(ProcessStartPosixTest, ReturnsAtOnceAndLeavesNoZombie) {
    ASSERT_EQ(ChildCount(), 0);
    const fs::path Fifo = FDir / fs::u8path("канал ввода");
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);

    auto Started = std::async(std::launch::async, [&] { StartDetachedProcess("cat", Fifo.string()); });
    const bool Returned = Started.wait_for(Patience) == std::future_status::ready;

    int Writer = -1;
    for (auto Deadline = std::chrono::steady_clock::now() + Patience;
         Writer < 0 && std::chrono::steady_clock::now() < Deadline; std::this_thread::sleep_for(10ms)) {
        // Without a reader on the other end this fails with ENXIO instead of blocking.
        Writer = open(Fifo.c_str(), O_WRONLY | O_NONBLOCK);
    }
    // Closing our end lets cat finish, so a start that did wait comes back too.
    if (Writer >= 0)
        close(Writer);
    ASSERT_TRUE(Returned) << "the start waited for the child";
    Started.get();
    ASSERT_GE(Writer, 0) << "the child never opened the FIFO named by its argument";

    int Children = ChildCount();
    for (auto Deadline = std::chrono::steady_clock::now() + Patience;
         Children != 0 && std::chrono::steady_clock::now() < Deadline; std::this_thread::sleep_for(10ms)) {
        Children = ChildCount();
    }
    EXPECT_EQ(Children, 0) << "the finished child was not reaped";
}

TEST_F(ProcessStartPosixTest, MissingProgramIsReportedWithCommandLineAndCode) {
    const std::string Document = (FDir / "readme.txt").string();
    try {
        StartDetachedProcess("quillforge-no-such-program", Document);
        FAIL() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_EQ(std::string(Error.what()), "Не удалось запустить quillforge-no-such-program \"" + Document +
                                                 "\": код ошибки " + std::to_string(ENOENT));
    }
    EXPECT_EQ(ChildCount(), 0);
}

// A program that starts and then fails is told of on the sink, from the thread that waited for it.
TEST_F(ProcessStartPosixTest, FailureAfterTheStartIsReported) {
    std::promise<std::string> Report;
    auto Reported = Report.get_future();
    const TFailedProcessSink Saved = FailedProcessSink();
    FailedProcessSink() = [&Report](const std::string& Text) { Report.set_value(Text); };
    StartDetachedProcess("false", "документ.txt");
    FailedProcessSink() = Saved;
    ASSERT_EQ(Reported.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(Reported.get(), "Не удалось открыть false \"документ.txt\": код завершения 1");
}

TEST(ProcessStartPosix, DocumentsOpenWithTheDesktopOpener) {
    EXPECT_STREQ(DocumentViewer, "xdg-open");
}

} // namespace
