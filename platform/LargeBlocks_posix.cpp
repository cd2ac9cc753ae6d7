#include "platform/LargeBlocks.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void AdviseLargeBlock(void* Data, std::size_t Bytes) {
#ifdef MADV_HUGEPAGE
    // Below the size of one large page there is nothing to gain.
    constexpr std::size_t LargePage = std::size_t{2} << 20;
    if (Data == nullptr || Bytes < LargePage)
        return;
    // The advice takes whole pages: the ones the block covers completely.
    const auto PageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto Start = reinterpret_cast<std::uintptr_t>(Data);
    const std::uintptr_t First = (Start + PageSize - 1) / PageSize * PageSize;
    const std::uintptr_t Last = (Start + Bytes) / PageSize * PageSize;
    if (First < Last)
        madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
#else
    (void)Data;
    (void)Bytes;
#endif
}
