// localtime.h -- the clock and the time zone as the C runtime sees them: the
// runtime's time-zone initialisation (TZ on Linux; the system zone, or TZ when
// set, in the Windows runtime), local time of an instant, the zone's daylight
// bias and sleeping. The clock can be pinned by tests.
#ifndef QUENDLE_PLATFORM_LOCALTIME_H
#define QUENDLE_PLATFORM_LOCALTIME_H

#include <cstdint>

namespace platform {

// Broken-down local time, counted as the C runtime counts it.
struct LocalTime {
  int32_t year;     // full year, e.g. 2011
  int32_t month;    // 1..12
  int32_t day;      // 1..31
  int32_t hour;     // 0..23
  int32_t minute;   // 0..59
  int32_t second;   // 0..59 (60 where the runtime reports a leap second)
  bool daylight;    // daylight-saving time is in force at that instant
};

// The zone after the runtime's time-zone initialisation has run afresh.
struct ZoneSettings {
  int32_t standardOffsetWest;  // seconds west of UTC; one hour east gives -3600
  char standardName[64];       // the standard-time name; may be empty
  bool daylightNow;            // daylight-saving time is in force at UnixTimeNow()
};
void ReadZoneSettings(ZoneSettings *zone);

// Seconds since 1970-01-01 00:00:00 UTC.
int64_t UnixTimeNow();

// Local time of a Unix time in the runtime's zone; false when the runtime
// cannot represent it.
bool LocalTimeOf(int64_t unixTime, LocalTime *local);

// The zone's daylight bias in minutes (usually -60: daylight time is one hour
// ahead); false when the zone keeps no daylight-saving rules or the system
// cannot tell.
bool DaylightBiasMinutes(int32_t *bias);

// Suspends the calling thread.
void SleepMilliseconds(uint32_t milliseconds);

// Tests pin the clock with this; null restores the real clock.
using UnixClockHook = int64_t (*)();
void SetUnixClockForTesting(UnixClockHook hook);

}  // namespace platform

#endif
