/*
 * Checks on Windows that ExecutablePath() gives a full drive path, and that TQFR_LogicClass takes
 * its directories from that path and loads its configuration without sending a message.
 */
#include "core/QFR_LogicClass.h"
#include "platform/FileSystem.h"
#include "support/LCLFileInString.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ExecutablePathWin, IsAFullWindowsPath) {
    const std::string Path = ExecutablePath();
    // ASSERT ends the test on a shorter path, because the next check indexes the first three
    // characters.
    ASSERT_GE(Path.size(), 4u) << Path;
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(Path[0])) && Path[1] == ':' && Path[2] == '\\')
        << Path;
    EXPECT_TRUE(Path.ends_with("\\platform_tests.exe")) << Path;
    EXPECT_EQ(Path.find('/'), std::string::npos) << Path;
}

// The build puts configs\config.ini beside every executable, as the installed program has it.
TEST(ExecutablePathWin, ApplicationFindsItsConfigurationBesideTheExecutable) {
    const std::string Path = ExecutablePath();
    std::vector<std::string> Messages;
    TQFR_LogicClass Logic([&Messages](const std::string& Text) { Messages.push_back(Text); });

    // The + 1 keeps the closing backslash, so "configs\" can be appended directly.
    EXPECT_EQ(Logic.AppDir, Path.substr(0, Path.rfind('\\') + 1));
    EXPECT_TRUE(EndsWithBackslash(Logic.AppDir));
    EXPECT_TRUE(DirectoryExists(Logic.AppDir));

    EXPECT_TRUE(Logic.LoadConfig());
    EXPECT_EQ(Logic.ConfigDir, Logic.AppDir + "configs\\");
    // front() is evaluated only when the check fails, so not on an empty vector.
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_FALSE(Logic.Settings->Recipes.empty());
}

} // namespace
