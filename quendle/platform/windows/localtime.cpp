// localtime.cpp (Windows) -- clock and time zone through the C runtime's
// _tzset (the system zone, or TZ when the environment sets it) and the
// system's time-zone information.
#include "platform/localtime.h"

#include <windows.h>

#include <cstring>
#include <ctime>

namespace platform {
namespace {

UnixClockHook gUnixClockHook = nullptr;

bool BrokenDown(int64_t unixTime, std::tm *out) {
  __time64_t t = static_cast<__time64_t>(unixTime);
  const std::tm *tm = _localtime64(&t);
  if (!tm) return false;
  *out = *tm;
  return true;
}

}  // namespace

int64_t UnixTimeNow() {
  if (gUnixClockHook) return gUnixClockHook();
  return static_cast<int64_t>(_time64(nullptr));
}

void SetUnixClockForTesting(UnixClockHook hook) { gUnixClockHook = hook; }

bool LocalTimeOf(int64_t unixTime, LocalTime *local) {
  _tzset();
  std::tm tm{};
  if (!BrokenDown(unixTime, &tm)) return false;
  local->year = tm.tm_year + 1900;
  local->month = tm.tm_mon + 1;
  local->day = tm.tm_mday;
  local->hour = tm.tm_hour;
  local->minute = tm.tm_min;
  local->second = tm.tm_sec;
  local->daylight = tm.tm_isdst > 0;
  return true;
}

void ReadZoneSettings(ZoneSettings *zone) {
  _tzset();
  zone->standardOffsetWest = static_cast<int32_t>(_timezone);
  const char *name = _tzname[0] ? _tzname[0] : "";
  size_t len = strnlen(name, sizeof zone->standardName - 1);
  std::memcpy(zone->standardName, name, len);
  zone->standardName[len] = '\0';
  std::tm now{};
  zone->daylightNow = BrokenDown(UnixTimeNow(), &now) && now.tm_isdst > 0;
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
