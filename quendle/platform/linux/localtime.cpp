// localtime.cpp (Linux) -- clock and time zone through the C library's tzset.
#include "platform/localtime.h"

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

UnixClockHook gUnixClockHook = nullptr;

}  // namespace

int64_t UnixTimeNow() {
  if (gUnixClockHook) return gUnixClockHook();
  return static_cast<int64_t>(std::time(nullptr));
}

void SetUnixClockForTesting(UnixClockHook hook) { gUnixClockHook = hook; }

bool LocalTimeOf(int64_t unixTime, std::tm *local) {
  tzset();
  time_t t = static_cast<time_t>(unixTime);
  return static_cast<int64_t>(t) == unixTime && localtime_r(&t, local) != nullptr;
}

void RuntimeZone(int32_t *standardOffsetWest, const char **standardName) {
  tzset();
  *standardOffsetWest = static_cast<int32_t>(timezone);
  *standardName = tzname[0] ? tzname[0] : "";
}

bool DaylightBiasMinutes(int32_t *bias) {
  // The C library keeps no daylight bias of its own: compare this year's
  // offsets in January and July, one of which is daylight time in a zone of
  // either hemisphere that keeps such rules.
  std::tm now{};
  if (!LocalTimeOf(UnixTimeNow(), &now)) return false;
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
