#include "common/ProgramRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What shells and cmd.exe would have read as their own syntax, and what Windows' quoting rules treat
// apart: blanks, quotes, backslashes before a quote and at the end, variables, Cyrillic letters.
const std::vector<std::string> AwkwardArguments = {
    "two words", "\"quoted\"", "back\\slash", "trailing backslash\\",  "\\\\\"mixed\\\\\\\" \\",
    "",          "tab\there",  "a&b|c>d<e^f", "%PATH% $HOME `id` !x!", "Лимит реагента «Пыль»",
    "--config",
};

} // namespace

TEST(ProgramRun, PassesEveryArgumentThroughUnchanged) {
    std::vector<std::string> Argv{QF_ARGS_ECHO_PATH};
    Argv.insert(Argv.end(), AwkwardArguments.begin(), AwkwardArguments.end());

    const TProgramRun Run = RunProgram(Argv);

    ASSERT_EQ(Run.ExitStatus, 0) << Run.Err;
    std::string Expected;
    for (const std::string& Arg : AwkwardArguments)
        Expected += Arg + '\0';
    EXPECT_EQ(Run.Out, Expected);
}

TEST(ProgramRun, ReportsAProgramThatCannotStart) {
    const TProgramRun Run = RunProgram({std::string(QF_ARGS_ECHO_PATH) + ".missing"});
    EXPECT_EQ(Run.ExitStatus, -1);
}
