#pragma once

#include <cstdint>
#include <string>

// The program's version as numbers, and the one line of text the About dialog shows for it.
class TVerInfoTxtFormat final {
public:
    // -1 everywhere means "not set yet"; the owner writes the real numbers after construction.
    std::int32_t Major = -1;
    std::int32_t Minor = -1;
    std::int32_t Release = -1;
    std::int32_t Revision = -1;
    // 0 alpha, 1 beta, 3 release candidate, 4 release; any other code adds nothing.
    std::int32_t Stage = -1;
    // Only read for a release candidate.
    std::int32_t StageNumber = -1;

    std::string StageText() const;
    // "Major.Minor.Release<stage>, revision: Revision".
    std::string FullText() const;
};
