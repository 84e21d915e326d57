// localtime.cpp (Windows) -- clock and time zone through the C runtime's
// _tzset (the system zone, or TZ when the environment sets it) and the
// system's time-zone information.
#include "platform/localtime.h"

#include <windows.h>

#include <ctime>

namespace platform {
namespace {

UnixClockHook gUnixClockHook = nullptr;

}  // namespace

int64_t UnixTimeNow() {
  if (gUnixClockHook) return gUnixClockHook();
  return static_cast<int64_t>(_time64(nullptr));
}

void SetUnixClockForTesting(UnixClockHook hook) { gUnixClockHook = hook; }

bool LocalTimeOf(int64_t unixTime, std::tm *local) {
  _tzset();
  __time64_t t = static_cast<__time64_t>(unixTime);
  const std::tm *broken = _localtime64(&t);
  if (!broken) return false;
  *local = *broken;
  return true;
}

void RuntimeZone(int32_t *standardOffsetWest, const char **standardName) {
  _tzset();
  *standardOffsetWest = static_cast<int32_t>(_timezone);
  *standardName = _tzname[0] ? _tzname[0] : "";
}

bool DaylightBiasMinutes(int32_t *bias) {
  TIME_ZONE_INFORMATION info;
  DWORD answer = GetTimeZoneInformation(&info);
  if (answer == TIME_ZONE_ID_INVALID || answer == TIME_ZONE_ID_UNKNOWN) return false;
  *bias = static_cast<int32_t>(info.DaylightBias);
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace platform
