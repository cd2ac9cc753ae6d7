#include "platform/LargeBlocks.h"

// Large pages on Windows need a privilege that ordinary accounts lack; the ordinary pages serve.
void AdviseLargeBlock(void* Data, std::size_t Bytes) {
    (void)Data;
    (void)Bytes;
}
