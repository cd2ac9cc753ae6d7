/*
 * Checks how TVerInfoTxtFormat turns its numeric fields into version text. Each VersionCase row is
 * copied into a new object and FullText() is compared with the expected string; a separate test
 * pins the text of an object whose fields nobody has set.
 */
#include "core/VerInfoTxtFormat.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    std::int32_t Major, Minor, Release, Revision, Stage, StageNumber;
    const char* Expected;
};

class VerInfoFullText : public testing::TestWithParam<VersionCase> {};

TEST_P(VerInfoFullText, JoinsNumbersStageAndRevision) {
    const VersionCase& C = GetParam();
    TVerInfoTxtFormat V;
    V.Major = C.Major;
    V.Minor = C.Minor;
    V.Release = C.Release;
    V.Revision = C.Revision;
    V.Stage = C.Stage;
    V.StageNumber = C.StageNumber;
    EXPECT_EQ(V.FullText(), C.Expected);
}

// Stage 0 adds Alpha, 1 Beta and 3 Release Candidate with its number; 2, 4, 5 and -1 add no word.
// A StageNumber of 9 leaves no trace at stages 0, 4 and 5.
INSTANTIATE_TEST_SUITE_P(Stages, VerInfoFullText,
                         testing::Values(VersionCase{0, 1, 0, 61, 0, 0, "0.1.0 Alpha, revision: 61"},
                                         VersionCase{1, 2, 3, 400, 1, 0, "1.2.3 Beta, revision: 400"},
                                         VersionCase{1, 0, 0, 500, 3, 2,
                                                     "1.0.0 Release Candidate N 2, revision: 500"},
                                         VersionCase{1, 0, 0, 510, 4, 0, "1.0.0, revision: 510"},
                                         VersionCase{1, 0, 0, 7, 2, 0, "1.0.0, revision: 7"},
                                         VersionCase{1, 0, 0, 7, 5, 9, "1.0.0, revision: 7"},
                                         VersionCase{1, 0, 0, 7, 0, 9, "1.0.0 Alpha, revision: 7"},
                                         VersionCase{1, 0, 0, 7, 4, 9, "1.0.0, revision: 7"},
                                         VersionCase{-1, -1, -1, -1, -1, -1, "-1.-1.-1, revision: -1"}));

// Unset numbers print as -1. Stage 0 would add Alpha, so an unset stage must differ from 0 as
// well.
TEST(VerInfoTxtFormat, FreshObjectHasNothingSet) {
    const TVerInfoTxtFormat V;
    EXPECT_EQ(V.StageText(), "");
    EXPECT_EQ(V.FullText(), "-1.-1.-1, revision: -1");
}

} // namespace
