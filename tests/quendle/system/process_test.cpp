/*
 * Checks that GetPID matches the platform's own id for the calling process, and that WinSleep
 * returns at once for zero or negative counts but waits at least 50 milliseconds when asked for
 * 60.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "quendle.h"

namespace {

TEST(GetPID, IsTheCallingProcess) {
#ifdef _WIN32
  EXPECT_EQ(GetPID(), static_cast<int32_t>(GetCurrentProcessId()));
#else
  EXPECT_EQ(GetPID(), static_cast<int32_t>(getpid()));
#endif
}

TEST(WinSleep, WaitsOnlyForPositiveCounts) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  WinSleep(0);
  WinSleep(-1);
  WinSleep(-32768);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  start = Clock::now();
  WinSleep(60);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
