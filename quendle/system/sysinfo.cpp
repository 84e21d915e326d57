// sysinfo.cpp -- what a host asks about the machine and the process: the
// operating-system version, memory, display and input facts, the clipboard
// and administrator rights. Each export is one platform query with a fixed
// conversion of its answer.
#include <cstdio>
#include <cstring>

#include "frame/bytestring.h"
#include "platform/desktop.h"
#include "platform/sysinfo.h"

namespace {

// GetSystemMetrics indices.
constexpr int32_t kMonitorCount = 80;   // SM_CMONITORS
constexpr int32_t kMousePresent = 19;   // SM_MOUSEPRESENT
constexpr int32_t kNetwork = 63;        // SM_NETWORK
constexpr int32_t kCleanBoot = 67;      // SM_CLEANBOOT
constexpr int32_t kSlowMachine = 73;    // SM_SLOWMACHINE

// Memory counts are unsigned 32-bit values to hosts; a larger count is
// reported as the largest one, as the 32-bit platform itself does.
double MemoryCount(uint64_t bytes) { return static_cast<double>(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : bytes); }

platform::MemoryFigures Memory() {
  platform::MemoryFigures figures = {};
  platform::QueryMemory(&figures);
  return figures;
}

int32_t TrueWhenSet(bool set) { return set ? -1 : 0; }

}  // namespace

QUENDLE_API ByteString QCALL WindowsVersion(void) {
  platform::OsVersion version;
  if (!platform::QueryOsVersion(&version)) return nullptr;
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", version.major, version.minor);
  return frame::NewTextString(text);
}

QUENDLE_API int32_t QCALL WindowsVersionMajor(void) {
  platform::OsVersion version;
  return platform::QueryOsVersion(&version) ? static_cast<int32_t>(version.major) : 0;
}

QUENDLE_API int32_t QCALL WindowsVersionMinor(void) {
  platform::OsVersion version;
  return platform::QueryOsVersion(&version) ? static_cast<int32_t>(version.minor) : 0;
}

QUENDLE_API ByteString QCALL WindowsSubVersion(void) {
  platform::OsVersion version;
  if (!platform::QueryOsVersion(&version) || version.servicePack[0] == '\0') return nullptr;
  return frame::NewTextString(version.servicePack);
}

QUENDLE_API double QCALL GetTotalPhysicalMemory(void) { return MemoryCount(Memory().totalPhysical); }
QUENDLE_API double QCALL GetAvailablePhysicalMemory(void) { return MemoryCount(Memory().availablePhysical); }
QUENDLE_API double QCALL GetTotalSwapfileMemory(void) { return MemoryCount(Memory().totalPageFile); }
QUENDLE_API double QCALL GetAvailableSwapfileMemory(void) { return MemoryCount(Memory().availablePageFile); }
QUENDLE_API double QCALL GetTotalVirtualMemory(void) { return MemoryCount(Memory().totalVirtual); }
QUENDLE_API double QCALL GetAvailableVirtualMemory(void) { return MemoryCount(Memory().availableVirtual); }

QUENDLE_API int32_t QCALL GetProcessMemoryUsed(int32_t processId) {
  uint64_t bytes = 0;
  if (!platform::ProcessWorkingSet(static_cast<uint32_t>(processId), &bytes)) return -1;
  // -1 means failure, so a working set beyond the 32-bit range stops short of it.
  return bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(bytes);
}

QUENDLE_API int32_t QCALL MonitorCount(void) { return platform::SystemMetric(kMonitorCount); }
QUENDLE_API int32_t QCALL IsMousePresent(void) { return TrueWhenSet(platform::SystemMetric(kMousePresent) != 0); }
QUENDLE_API int32_t QCALL IsNetworked(void) { return TrueWhenSet(platform::SystemMetric(kNetwork) & 1); }
QUENDLE_API int32_t QCALL IsSafeMode(void) { return TrueWhenSet(platform::SystemMetric(kCleanBoot) != 0); }
QUENDLE_API int32_t QCALL IsSlowMachine(void) { return TrueWhenSet(platform::SystemMetric(kSlowMachine) != 0); }
QUENDLE_API int32_t QCALL IsClipboardEmpty(void) { return TrueWhenSet(platform::ClipboardFormatCount() == 0); }
QUENDLE_API int16_t QCALL IsUserAdmin(void) { return platform::UserIsAdministrator() ? -1 : 0; }
