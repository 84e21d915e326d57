// sysinfo.cpp (Linux) -- memory and working sets from /proc, administrator =
// effective root, the profile and documents folders from the environment.
// There is no Windows version, Windows directory or system directory.
#include "platform/sysinfo.h"

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/linux/unsupported.h"

namespace platform {
namespace {

constexpr uint32_t kErrorInvalidParameter = 87;  // what a missing process gives on Windows
constexpr int32_t kFolderDocuments = 5;          // CSIDL_PERSONAL
constexpr int32_t kFolderProfile = 40;           // CSIDL_PROFILE

// The value of "Name:" in a /proc file of "Name: value kB" lines, in bytes.
bool ReadKilobytes(const char *file, const char *name, uint64_t *bytes) {
  FILE *in = std::fopen(file, "r");
  if (!in) return false;
  char line[256];
  size_t nameLength = std::strlen(name);
  bool found = false;
  while (!found && std::fgets(line, sizeof line, in)) {
    if (std::strncmp(line, name, nameLength) != 0 || line[nameLength] != ':') continue;
    char *end = nullptr;
    unsigned long long kilobytes = std::strtoull(line + nameLength + 1, &end, 10);
    found = end != line + nameLength + 1;
    if (found) *bytes = kilobytes * 1024;
  }
  std::fclose(in);
  return found;
}

uint64_t KilobytesOrZero(const char *file, const char *name) {
  uint64_t bytes = 0;
  return ReadKilobytes(file, name, &bytes) ? bytes : 0;
}

// The user address space: the process's limit when it has one, else what
// the kernel gives user space on this architecture.
uint64_t AddressSpace() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return sizeof(void *) == 8 ? uint64_t{1} << 47 : uint64_t{3} << 30;
}

std::string HomeDirectory() {
  const char *home = std::getenv("HOME");
  if (home && *home) return home;
  struct passwd *entry = getpwuid(geteuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool CopyPath(const std::string &path, char *buf, uint32_t cap) {
  if (path.empty() || path.size() >= cap) return false;
  std::memcpy(buf, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

bool QueryOsVersion(OsVersion *) {
  RecordUnsupported();
  return false;
}

void QueryMemory(MemoryFigures *figures) {
  const char *meminfo = "/proc/meminfo";
  figures->totalPhysical = KilobytesOrZero(meminfo, "MemTotal");
  figures->availablePhysical = KilobytesOrZero(meminfo, "MemAvailable");
  figures->totalPageFile = KilobytesOrZero(meminfo, "SwapTotal");
  figures->availablePageFile = KilobytesOrZero(meminfo, "SwapFree");
  figures->totalVirtual = AddressSpace();
  uint64_t used = KilobytesOrZero("/proc/self/status", "VmSize");
  figures->availableVirtual = used < figures->totalVirtual ? figures->totalVirtual - used : 0;
}

bool ProcessWorkingSet(uint32_t processId, uint64_t *bytes) {
  char file[64];
  std::snprintf(file, sizeof file, "/proc/%u/status", processId);
  if (ReadKilobytes(file, "VmRSS", bytes)) return true;
  RecordLastError(kErrorInvalidParameter);
  return false;
}

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

bool UserIsAdministrator() { return geteuid() == 0; }

uint32_t WindowsDirectory(char *, uint32_t) {
  RecordUnsupported();
  return 0;
}

uint32_t SystemDirectory(char *, uint32_t) {
  RecordUnsupported();
  return 0;
}

bool SpecialFolderPath(int32_t code, char *buf) {
  std::string path;
  if (code == kFolderProfile) {
    path = HomeDirectory();
  } else if (code == kFolderDocuments) {
    const char *documents = std::getenv("XDG_DOCUMENTS_DIR");
    std::string home = HomeDirectory();
    if (documents && *documents)
      path = documents;
    else if (!home.empty())
      path = home + (home.back() == '/' ? "Documents" : "/Documents");
  }
  if (CopyPath(path, buf, kMaxPath + 1)) return true;
  RecordUnsupported();
  return false;
}

bool UserProfileDirectory(char *buf, uint32_t cap) { return CopyPath(HomeDirectory(), buf, cap); }

}  // namespace platform
