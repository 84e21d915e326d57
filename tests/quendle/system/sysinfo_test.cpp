/*
 * Compares the system-information exports with what the platform reports directly. On Windows that
 * is the version text and numbers, memory totals, desktop metrics and the shell's administrator
 * test. On Linux it is the sysinfo totals, zero or null for each Windows-only fact, and effective
 * root for administrator. Boolean exports use -1 for true and 0 for false. Memory figures are
 * doubles capped at 32 bits, as Capped mirrors, and the shared tests check only orderings that
 * hold on both platforms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#else
#include <sys/sysinfo.h>
#include <unistd.h>
#endif

#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

// Clamps a byte count before widening it to double, so a machine with 8589934592 bytes is expected
// to report 4294967295.
double Capped(uint64_t bytes) { return static_cast<double>(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : bytes); }

#ifdef _WIN32

TEST(WindowsVersion, WritesMajorAndTwoMinorDigits) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  char expected[32];
  // The minor number is zero-padded to two digits, so version 6.1 is expected as "6.01" and 10.0
  // as "10.00".
  std::snprintf(expected, sizeof expected, "%lu.%02lu", info.dwMajorVersion, info.dwMinorVersion);
  EXPECT_EQ(Take(WindowsVersion()), expected);
  EXPECT_EQ(WindowsVersionMajor(), static_cast<int32_t>(info.dwMajorVersion));
  EXPECT_EQ(WindowsVersionMinor(), static_cast<int32_t>(info.dwMinorVersion));
  ByteString servicePack = WindowsSubVersion();
  // The service-pack text is null exactly when the platform's string is empty, so an empty text is
  // never returned for it.
  EXPECT_EQ(servicePack == nullptr, info.szCSDVersion[0] == '\0');
  EXPECT_EQ(Take(servicePack), info.szCSDVersion);
}

TEST(Memory, PhysicalFiguresAreThePlatformsCappedAt32Bits) {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(GetTotalPhysicalMemory(), Capped(status.ullTotalPhys));
  EXPECT_EQ(GetTotalVirtualMemory(), Capped(status.ullTotalVirtual));
}

TEST(SystemFacts, MetricsBecomeBooleansAndCounts) {
  EXPECT_EQ(MonitorCount(), GetSystemMetrics(SM_CMONITORS));
  EXPECT_EQ(IsMousePresent(), GetSystemMetrics(SM_MOUSEPRESENT) ? -1 : 0);
  EXPECT_EQ(IsNetworked(), (GetSystemMetrics(SM_NETWORK) & 1) ? -1 : 0);
  EXPECT_EQ(IsSafeMode(), GetSystemMetrics(SM_CLEANBOOT) ? -1 : 0);
  EXPECT_EQ(IsSlowMachine(), GetSystemMetrics(SM_SLOWMACHINE) ? -1 : 0);
  EXPECT_EQ(IsClipboardEmpty(), CountClipboardFormats() == 0 ? -1 : 0);
}

TEST(SystemFacts, AdministratorAsTheShellSeesIt) { EXPECT_EQ(IsUserAdmin(), IsUserAnAdmin() ? -1 : 0); }

#else

TEST(WindowsVersion, LinuxHasNone) {
  EXPECT_EQ(WindowsVersion(), nullptr);
  EXPECT_EQ(WindowsVersionMajor(), 0);
  EXPECT_EQ(WindowsVersionMinor(), 0);
  EXPECT_EQ(WindowsSubVersion(), nullptr);
}

TEST(Memory, PhysicalFiguresAreTheKernelsCappedAt32Bits) {
  struct sysinfo info;
  ASSERT_EQ(sysinfo(&info), 0);
  // totalram and totalswap count units of mem_unit bytes. Widening to 64 bits before multiplying
  // keeps the product from wrapping before Capped clamps it.
  EXPECT_EQ(GetTotalPhysicalMemory(), Capped(uint64_t{info.totalram} * info.mem_unit));
  EXPECT_EQ(GetTotalSwapfileMemory(), Capped(uint64_t{info.totalswap} * info.mem_unit));
}

TEST(SystemFacts, LinuxHasNoDesktopFacts) {
  EXPECT_EQ(MonitorCount(), 0);
  EXPECT_EQ(IsMousePresent(), 0);
  EXPECT_EQ(IsNetworked(), 0);
  EXPECT_EQ(IsSafeMode(), 0);
  EXPECT_EQ(IsSlowMachine(), 0);
  // With no clipboard to inspect, the clipboard reads as empty: the one fact here that is -1 on
  // Linux.
  EXPECT_EQ(IsClipboardEmpty(), -1);
}

TEST(SystemFacts, AdministratorIsTheEffectiveRoot) { EXPECT_EQ(IsUserAdmin(), geteuid() == 0 ? -1 : 0); }

#endif

// These orderings survive the cap, because clamping both figures to the same ceiling cannot make
// an available value exceed its total.
TEST(Memory, AvailableNeverExceedsTotal) {
  EXPECT_GT(GetTotalPhysicalMemory(), 0.0);
  EXPECT_LE(GetAvailablePhysicalMemory(), GetTotalPhysicalMemory());
  EXPECT_LE(GetAvailableSwapfileMemory(), GetTotalSwapfileMemory());
  EXPECT_GT(GetTotalVirtualMemory(), 0.0);
  EXPECT_LE(GetAvailableVirtualMemory(), GetTotalVirtualMemory());
}

TEST(ProcessMemory, OwnWorkingSetIsCountedAndAMissingProcessFails) {
  int32_t own = GetProcessMemoryUsed(static_cast<int32_t>(
#ifdef _WIN32
      GetCurrentProcessId()
#else
      getpid()
#endif
          ));
  // The process's own usage must exceed 64 KiB and must not exceed the reported physical memory.
  EXPECT_GT(own, 64 * 1024);
  EXPECT_LE(static_cast<double>(own), GetTotalPhysicalMemory());
  // Identifiers are multiples of 4 on Windows and below 2^22 on Linux: this one exists on neither.
  EXPECT_EQ(GetProcessMemoryUsed(0x7FFFFFF1), -1);
  // A negative identifier gives -1, the same answer as an identifier that names no process.
  EXPECT_EQ(GetProcessMemoryUsed(-1), -1);
}

}  // namespace
