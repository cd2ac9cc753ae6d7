#pragma once

#include <cstdint>

// The machine's installed physical memory in bytes, or 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();
