#include "platform/LargeBlocks.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void AdviseLargeBlock(void* Data, std::size_t Bytes) {
    // Small blocks come from memory the allocator has touched before.
    constexpr std::size_t Small = std::size_t{256} << 10;
    if (Data == nullptr || Bytes < Small)
        return;
    // The advice takes whole pages: the ones the block covers completely.
    const auto PageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto Start = reinterpret_cast<std::uintptr_t>(Data);
    const std::uintptr_t First = (Start + PageSize - 1) / PageSize * PageSize;
    const std::uintptr_t Last = (Start + Bytes) / PageSize * PageSize;
    if (First >= Last)
        return;
    void* const Pages = reinterpret_cast<void*>(First);
    const std::size_t Length = Last - First;
#ifdef MADV_HUGEPAGE
    madvise(Pages, Length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    // All pages at once, instead of one fault per page as the block fills. Older systems refuse
    // the advice and fill it page by page as before.
    madvise(Pages, Length, MADV_POPULATE_WRITE);
#endif
}
