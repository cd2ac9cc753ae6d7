/*
 * Fills a version formatter from the build's version constants and renders it as text, so that
 * every user of SetProgramVersion shows the same numbers.
 */
#include "core/ProgramVersion.h"

#include "core/ProgramVersionNumbers.h"

const char* const ProgramDescription = QF_PRODUCT_DESCRIPTION;

void SetProgramVersion(TVerInfoTxtFormat& VerInfo) {
    VerInfo.Major = QF_VERSION_MAJOR;
    VerInfo.Minor = QF_VERSION_MINOR;
    VerInfo.Release = QF_VERSION_RELEASE;
    VerInfo.Revision = QF_VERSION_REVISION;
    VerInfo.Stage = QF_VERSION_STAGE;
    VerInfo.StageNumber = QF_VERSION_STAGE_NUMBER;
}

std::string ProgramVersionText() {
    TVerInfoTxtFormat VerInfo;
    SetProgramVersion(VerInfo);
    return VerInfo.FullText();
}
