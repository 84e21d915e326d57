// localtime.cpp (Linux) -- clock and time zone through the C library's tzset.
#include "platform/localtime.h"

#include <sys/time.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

UnixClockHook gUnixClockHook = nullptr;

bool BrokenDown(int64_t unixTime, std::tm *out) {
  time_t t = static_cast<time_t>(unixTime);
  return static_cast<int64_t>(t) == unixTime && localtime_r(&t, out) != nullptr;
}

}  // namespace

int64_t UnixTimeNow() {
  if (gUnixClockHook) return gUnixClockHook();
  return static_cast<int64_t>(std::time(nullptr));
}

void SetUnixClockForTesting(UnixClockHook hook) { gUnixClockHook = hook; }

bool LocalTimeOf(int64_t unixTime, LocalTime *local) {
  tzset();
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
  tzset();
  zone->standardOffsetWest = static_cast<int32_t>(timezone);
  const char *name = tzname[0] ? tzname[0] : "";
  size_t len = strnlen(name, sizeof zone->standardName - 1);
  std::memcpy(zone->standardName, name, len);
  zone->standardName[len] = '\0';
  std::tm now{};
  zone->daylightNow = BrokenDown(UnixTimeNow(), &now) && now.tm_isdst > 0;
}

bool DaylightBiasMinutes(int32_t *bias) {
  tzset();
  // The C library keeps no daylight bias of its own: compare this year's
  // offsets in January and July, one of which is daylight time in a zone of
  // either hemisphere that keeps such rules.
  std::tm now{};
  if (!BrokenDown(UnixTimeNow(), &now)) return false;
  std::tm probes[2] = {};
  for (int i = 0; i < 2; ++i) {
    probes[i].tm_year = now.tm_year;
    probes[i].tm_mon = i == 0 ? 0 : 6;
    probes[i].tm_mday = 1;
    probes[i].tm_hour = 12;
    probes[i].tm_isdst = -1;
    if (mktime(&probes[i]) == static_cast<time_t>(-1)) return false;
  }
  const std::tm &daylight = probes[0].tm_isdst > 0 ? probes[0] : probes[1];
  const std::tm &standard = probes[0].tm_isdst > 0 ? probes[1] : probes[0];
  if (daylight.tm_isdst <= 0 || standard.tm_isdst > 0) return false;
  *bias = static_cast<int32_t>(-(daylight.tm_gmtoff - standard.tm_gmtoff) / 60);
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
