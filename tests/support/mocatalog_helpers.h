#pragma once

#include "common/ScratchDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Small GNU gettext MO catalogues made byte by byte, and a scratch directory to put them in.

using TMOEntries = std::vector<std::pair<std::string, std::string>>; // original, translation

// A catalogue with the entries in the given order (write them sorted, as msgfmt does): the header,
// the table of originals at 28, the table of translations after it, no hash table, then the strings.
std::string MakeMOCatalog(const TMOEntries& Entries, bool BigEndian = false);

// Overwrites the 32-bit word at Offset of a little-endian catalogue.
void PatchWord(std::string& Catalog, std::size_t Offset, std::uint32_t Value);
