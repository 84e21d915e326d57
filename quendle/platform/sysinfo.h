// sysinfo.h -- the seam to what the platform tells about the machine, the
// process and the user: version, memory, process working sets, administrator
// rights and the special directories. Linux answers from the kernel and the
// environment where it has an equivalent (memory, working sets, effective
// root, home and documents) and fails where it has none (the version, the
// Windows and system directories), recording ERROR_CALL_NOT_IMPLEMENTED (120).
#ifndef QUENDLE_PLATFORM_SYSINFO_H
#define QUENDLE_PLATFORM_SYSINFO_H

#include <cstdint>

namespace platform {

struct OsVersion {
  uint32_t major;
  uint32_t minor;
  char servicePack[128];  // zero-terminated, empty when there is none
};
bool QueryOsVersion(OsVersion *version);

// Byte counts as GlobalMemoryStatus reports them.
struct MemoryFigures {
  uint64_t totalPhysical;
  uint64_t availablePhysical;
  uint64_t totalPageFile;
  uint64_t availablePageFile;
  uint64_t totalVirtual;
  uint64_t availableVirtual;
};
void QueryMemory(MemoryFigures *figures);

// The working set of a process in bytes; false when the process cannot be
// asked (missing, refused, or no way to ask).
bool ProcessWorkingSet(uint32_t processId, uint64_t *bytes);

uint32_t CurrentProcessId();

// Whether the caller has administrator rights (Windows: the token holds the
// local Administrators group; Linux: the effective user is root).
bool UserIsAdministrator();

// The Windows or system directory as the platform gives it (maybe without a
// final separator), at most cap - 1 characters; the length, 0 on failure or
// when it does not fit.
uint32_t WindowsDirectory(char *buf, uint32_t cap);
uint32_t SystemDirectory(char *buf, uint32_t cap);

// A special folder by its CSIDL code, without a final separator, into a
// buffer of kMaxPath + 1 bytes (files.h); false when the folder is unknown.
// Linux knows the profile (40, home) and the documents folder (5).
bool SpecialFolderPath(int32_t code, char *buf);

// The user's profile directory, at most cap - 1 characters; false on failure.
bool UserProfileDirectory(char *buf, uint32_t cap);

}  // namespace platform

#endif
