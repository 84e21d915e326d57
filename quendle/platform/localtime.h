// localtime.h -- the clock and the time zone as the C runtime sees them: the
// runtime's time-zone initialisation (TZ on Linux; the system zone, or TZ when
// set, in the Windows runtime), local time of an instant, the zone's daylight
// bias and sleeping. The clock can be pinned by tests.
#ifndef QUENDLE_PLATFORM_LOCALTIME_H
#define QUENDLE_PLATFORM_LOCALTIME_H

#include <cstdint>
#include <ctime>

namespace platform {

// Runs the runtime's time-zone initialisation afresh, then gives its standard
// offset in seconds west of UTC (one hour east gives -3600) and its
// standard-time name (never null; may be empty; valid until the next call).
void RuntimeZone(int32_t *standardOffsetWest, const char **standardName);

// Seconds since 1970-01-01 00:00:00 UTC.
int64_t UnixTimeNow();

// Local time of a Unix time in the runtime's zone (initialised afresh), as
// the C runtime breaks it down; false when the runtime cannot represent it.
bool LocalTimeOf(int64_t unixTime, std::tm *local);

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
