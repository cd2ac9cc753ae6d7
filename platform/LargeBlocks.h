#pragma once

#include <cstddef>

// Tells the system that a freshly allocated block of Bytes at Data will be filled and read as a whole:
// it may back the block by large pages and map it at once. A list of a million variants otherwise
// takes tens of thousands of page faults on its first touch, which cost a virtual machine as much as
// the calculation itself. Does nothing where the system has no such advice, or for small blocks.
void AdviseLargeBlock(void* Data, std::size_t Bytes);

// Memory for a block of Bytes that is about to be filled and read as a whole, placed so that the system
// can back all of it by large pages: a large page is mapped and zeroed many times faster than the
// hundreds of small ones it replaces. Aligned for any type. FreeLargeBlock takes it back, given the same
// Bytes. A block below a few megabytes may take up to an eighth more than Bytes, to end on a whole
// large page.
void* AllocateLargeBlock(std::size_t Bytes);
void FreeLargeBlock(void* Data, std::size_t Bytes) noexcept;
