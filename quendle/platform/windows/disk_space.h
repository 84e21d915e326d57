// disk_space.h (Windows) -- the volume size query that free space and total
// size both read, so the two always ask the system the same way.
#ifndef QUENDLE_PLATFORM_WINDOWS_DISK_SPACE_H
#define QUENDLE_PLATFORM_WINDOWS_DISK_SPACE_H

#include <cstdint>

namespace platform {

// Bytes available to the caller and total bytes of the volume holding root;
// false when the system cannot tell.
bool DiskSpace(const char *root, uint64_t *available, uint64_t *total);

}  // namespace platform

#endif
