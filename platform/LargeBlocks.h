#pragma once

#include <cstddef>

// Tells the system that a freshly allocated block of Bytes at Data will be filled and read as a whole:
// it may back the block by large pages and map it at once. A list of a million variants otherwise
// takes tens of thousands of page faults on its first touch, which cost a virtual machine as much as
// the calculation itself. Does nothing where the system has no such advice, or for small blocks.
void AdviseLargeBlock(void* Data, std::size_t Bytes);
