#include "platform/LargeBlocks.h"

#include <new>

// Large pages on Windows need a privilege that ordinary accounts lack; the ordinary pages serve.
void AdviseLargeBlock(void* Data, std::size_t Bytes) {
    (void)Data;
    (void)Bytes;
}

void* AllocateLargeBlock(std::size_t Bytes) {
    return ::operator new(Bytes);
}

void FreeLargeBlock(void* Data, std::size_t Bytes) noexcept {
    (void)Bytes;
    ::operator delete(Data);
}
