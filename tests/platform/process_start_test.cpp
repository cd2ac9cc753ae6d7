#include "platform/ProcessStart.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TCommandLineCase {
    const char* Program;
    const char* Argument;
    const char* Expected;
};

class CommandLineTextTest : public ::testing::TestWithParam<TCommandLineCase> {};

TEST_P(CommandLineTextTest, KeepsTheArgumentWhole) {
    EXPECT_EQ(CommandLineText(GetParam().Program, GetParam().Argument), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Quoting, CommandLineTextTest,
    ::testing::Values(
        TCommandLineCase{"notepad.exe", R"(C:\Games\Calc\readme.txt)",
                         R"(notepad.exe "C:\Games\Calc\readme.txt")"},
        TCommandLineCase{"notepad.exe", R"(C:\Мои игры\Калькулятор крафта\License.txt)",
                         R"(notepad.exe "C:\Мои игры\Калькулятор крафта\License.txt")"},
        // Backslashes count only before a quote, the closing one included.
        TCommandLineCase{"notepad.exe", R"(C:\dir\)", R"(notepad.exe "C:\dir\\")"},
        TCommandLineCase{"x", R"(a\"b)", R"(x "a\\\"b")"},
        TCommandLineCase{"x", R"(say "hi")", R"(x "say \"hi\"")"},
        // An ampersand or a percent sign inside the quotes is plain text to the started program.
        TCommandLineCase{"xdg-open", "/home/a&b/100%.txt", R"(xdg-open "/home/a&b/100%.txt")"},
        TCommandLineCase{"xdg-open", "", R"(xdg-open "")"},
        TCommandLineCase{R"(C:\Program Files\ed.exe)", "f", R"("C:\Program Files\ed.exe" "f")"}));

TEST(OpenDocument, GoesToTheStarterWithTheViewerAndTheFullPath) {
    const TDocumentStarter Saved = DocumentStarter();
    std::vector<std::pair<std::string, std::string>> Started;
    DocumentStarter() = [&](const std::string& Program, const std::string& Document) {
        Started.emplace_back(Program, Document);
    };
    OpenDocument("/opt/папка с пробелами/", "readme.txt");
    DocumentStarter() = Saved;
    ASSERT_EQ(Started.size(), 1U);
    EXPECT_EQ(Started[0].first, DocumentViewer);
    EXPECT_EQ(Started[0].second, "/opt/папка с пробелами/readme.txt");
}

// A missing document is reported before any viewer starts: a viewer of this name would fail to
// start with a message of its own.
TEST(OpenDocument, MissingDocumentIsReportedWithoutStartingTheViewer) {
    try {
        StartDocumentViewer("no-such-viewer", "/no/such/папка/readme.txt");
        FAIL() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(),
                     "Не удалось открыть no-such-viewer \"/no/such/папка/readme.txt\": файл не найден");
    }
}

} // namespace
