/*
 * Checks how a directory is taken from an executable's path and how TQFR_LogicClass builds on it
 * to reach configs/config.ini. The path helpers are tried on literal strings, then a default
 * object is inspected, then LoadConfig runs against a scratch directory given to the constructor.
 * Loader messages pass through a callback into a vector, so a reported failure can be told from a
 * quiet success.
 */
#include "common/ScratchDir.h"
#include "core/ProgramVersion.h"
#include "core/QFR_LogicClass.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PathCase {
    const char* ExePath;
    char Delim;
    const char* AppDir;
};

class AppDirFromExecutable : public testing::TestWithParam<PathCase> {};

TEST_P(AppDirFromExecutable, KeepsDirectoryWithTrailingDelimiter) {
    const PathCase& C = GetParam();
    EXPECT_EQ(AppDirFromExecutablePath(C.ExePath, C.Delim), C.AppDir);
}

// A bare name without a delimiter gives the delimiter alone, so "quillforge" and "/quillforge"
// both end in "/".
INSTANTIATE_TEST_SUITE_P(
    Paths, AppDirFromExecutable,
    testing::Values(PathCase{R"(C:\Games\Calc\calc.exe)", '\\', R"(C:\Games\Calc\)"},
                    PathCase{"/opt/quillforge/bin/quillforge", '/', "/opt/quillforge/bin/"},
                    PathCase{"/quillforge", '/', "/"}, PathCase{"quillforge", '/', "/"}));

TEST(WithTrailingDelimiter, AddsOneDelimiterOnlyWhenMissing) {
    EXPECT_EQ(WithTrailingDelimiter(R"(C:\x)", '\\'), R"(C:\x\)");
    EXPECT_EQ(WithTrailingDelimiter(R"(C:\x\)", '\\'), R"(C:\x\)");
    // An empty path turns into the bare delimiter, which names a root rather than the current
    // directory.
    EXPECT_EQ(WithTrailingDelimiter("", '\\'), "\\");
    EXPECT_EQ(WithTrailingDelimiter("/tmp/x", '/'), "/tmp/x/");
}

TEST(QFR_LogicClass, NewObjectKnowsVersionAndExecutableDirectory) {
    const TQFR_LogicClass Logic;
    // The project's version, formatted as the version text.
    EXPECT_EQ(Logic.VerInfo->FullText(), ProgramVersionText());
    // ConfigDir stays empty until LoadConfig fills it, while AppDir is set by the constructor.
    EXPECT_TRUE(Logic.ConfigDir.empty());
    ASSERT_FALSE(Logic.AppDir.empty());
    EXPECT_EQ(Logic.AppDir.back(), PathDelim);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(ExecutablePath().rfind(Logic.AppDir, 0), 0U) << ExecutablePath();
    EXPECT_TRUE(Logic.Settings->Recipes.empty());
    EXPECT_TRUE(Logic.Engine->Results.empty());
}

TEST(QFR_LogicClass, MissingConfigsDirectoryIsReportedByTheLoader) {
    const TScratchDir Dir;
    std::vector<std::string> Messages;
    // The directory is given without its trailing delimiter here and with it in the next test;
    // AppDir must come out the same.
    TQFR_LogicClass Logic([&](const std::string& Text) { Messages.push_back(Text); }, Dir.Path().string());
    const std::string AppDir = Dir.Path().string() + PathDelim;
    const std::string ConfigFile = AppDir + "configs" + PathDelim + "config.ini";

    EXPECT_FALSE(Logic.LoadConfig());
    EXPECT_EQ(Logic.AppDir, AppDir);
    EXPECT_EQ(Logic.ConfigDir, AppDir + "configs" + PathDelim);
    ASSERT_EQ(Messages.size(), 1U);
    EXPECT_EQ(Messages[0], "Не удалось открыть файл " + ConfigFile + " с настройками программы.");
}

TEST(QFR_LogicClass, LoadsConfigFromConfigsSubdirectory) {
    const TScratchDir Dir;
    fs::create_directories(Dir.Path() / "configs");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before LoadConfig reads it.
    std::ofstream(Dir.Path() / "configs" / "config.ini")
        << "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Recipes]\r\n"
           "Name: Blade; ServerType: Classic\r\n";
    std::vector<std::string> Messages;
    TQFR_LogicClass Logic([&](const std::string& Text) { Messages.push_back(Text); },
                          Dir.Path().string() + PathDelim);

    EXPECT_TRUE(Logic.LoadConfig());
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Logic.AppDir, Dir.Path().string() + PathDelim);
    ASSERT_EQ(Logic.Settings->Recipes.size(), 1U);
    EXPECT_EQ(Logic.Settings->Recipes[0]->Name, "Blade");
}

} // namespace
