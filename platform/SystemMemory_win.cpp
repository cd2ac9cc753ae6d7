/*
 * Reads the physical total from Windows' memory status.
 */
#include "platform/SystemMemory.h"

#include <windows.h>

std::uint64_t PhysicalMemoryBytes() {
    MEMORYSTATUSEX Status{};
    // The call fails unless this size is set first.
    Status.dwLength = sizeof(Status);
    if (!GlobalMemoryStatusEx(&Status))
        return 0;
    return Status.ullTotalPhys;
}
