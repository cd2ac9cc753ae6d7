#include "platform/LargeBlocks.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The large pages of x86-64 and of most 64-bit ARM systems.
constexpr std::size_t LargePage = std::size_t{2} << 20;

// A block below this size may end on a whole large page. Such a block belongs to a list of fewer than
// two million variants (every column takes four bytes a variant or more), far within the budget for
// any recipe of up to a hundred reagents: the page it rounds up to cannot take a list past it.
constexpr std::size_t RoundedBelow = std::size_t{8} << 20;

// What a block of Bytes takes: its last large page whole where that costs at most an eighth more, so
// that the system need not map the end in small pages; otherwise Bytes.
std::size_t TakenBy(std::size_t Bytes) {
    const std::size_t Whole = (Bytes + LargePage - 1) / LargePage * LargePage;
    return Bytes < RoundedBelow && Whole - Bytes <= Bytes / 8 ? Whole : Bytes;
}

} // namespace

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

void* AllocateLargeBlock(std::size_t Bytes) {
    const std::size_t Taken = TakenBy(Bytes);
    if (Taken < LargePage)
        return ::operator new(Bytes);
    // Aligned, so that every whole large page of the block can be one.
    void* const Data = ::operator new (Taken, std::align_val_t{LargePage});
#ifdef MADV_HUGEPAGE
    madvise(Data, Taken, MADV_HUGEPAGE);
#endif
    return Data;
}

void FreeLargeBlock(void* Data, std::size_t Bytes) noexcept {
    if (TakenBy(Bytes) < LargePage)
        ::operator delete(Data);
    else
        ::operator delete (Data, std::align_val_t{LargePage});
}
