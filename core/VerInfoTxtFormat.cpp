#include "core/VerInfoTxtFormat.h"

std::string TVerInfoTxtFormat::StageText() const {
    switch (Stage) {
    case 0:
        return " Alpha";
    case 1:
        return " Beta";
    case 3:
        // The "N" is part of the text users have always seen, number or not.
        return " Release Candidate N " + std::to_string(StageNumber);
    default:
        return {};
    }
}

std::string TVerInfoTxtFormat::FullText() const {
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release) + StageText() +
           ", revision: " + std::to_string(Revision);
}
