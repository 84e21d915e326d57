// zone_pin.h -- pins the C runtime's time zone and the library's clock for a
// test. On Linux any zone can be set in the process (TZ, then tzset). The
// Windows runtime under Wine takes its zone from the system, which Wine sets
// once per process from the TZ it was started with; such a run tests that one
// zone, and TZ is cleared in the process so that the runtime's own parser (which
// knows no zone names such as "Europe/London") leaves the system zone alone.
#ifndef TESTS_QUENDLE_DATES_ZONE_PIN_H
#define TESTS_QUENDLE_DATES_ZONE_PIN_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/localtime.h"

namespace dates_test {

#ifdef _WIN32

// The zone this process was started in ("" when TZ was unset).
inline const std::string &LaunchZone() {
  static const std::string zone = [] {
    const char *tz = std::getenv("TZ");
    std::string name = tz ? tz : "";
    _putenv("TZ=");
    _tzset();
    return name;
  }();
  return zone;
}

// Makes zone the runtime's zone; false when this process cannot test it.
inline bool UseZone(const std::string &zone) { return !LaunchZone().empty() && LaunchZone() == zone; }

// The standard-time name the system gives the zone in force.
inline std::string SystemStandardName(const std::string &) {
  TIME_ZONE_INFORMATION info;
  GetTimeZoneInformation(&info);
  char name[128] = {};
  WideCharToMultiByte(CP_ACP, 0, info.StandardName, -1, name, sizeof name - 1, nullptr, nullptr);
  return name;
}

inline void RestoreZone() {}

#else

// TZ as the process started, restored after each test.
inline const std::string *LaunchZone() {
  static const std::string *zone = std::getenv("TZ") ? new std::string(std::getenv("TZ")) : nullptr;
  return zone;
}

inline bool UseZone(const std::string &zone) {
  LaunchZone();
  setenv("TZ", zone.c_str(), 1);
  tzset();
  return true;
}

// On Linux the C library's name is the one the fixture recorded.
inline std::string SystemStandardName(const std::string &fixtureName) { return fixtureName; }

inline void RestoreZone() {
  if (LaunchZone())
    setenv("TZ", LaunchZone()->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

#endif

// The instant the library's clock reads while a PinnedClock lives.
inline int64_t &PinnedInstant() {
  static int64_t instant = 0;
  return instant;
}

struct PinnedClock {
  explicit PinnedClock(int64_t instant) {
    PinnedInstant() = instant;
    platform::SetUnixClockForTesting([] { return PinnedInstant(); });
  }
  ~PinnedClock() { platform::SetUnixClockForTesting(nullptr); }
  PinnedClock(const PinnedClock &) = delete;
  PinnedClock &operator=(const PinnedClock &) = delete;
};

// Holds a zone for a scope; active() says whether this process can test it.
class ZoneScope {
 public:
  explicit ZoneScope(const std::string &zone) : active_(UseZone(zone)) {}
  ~ZoneScope() { RestoreZone(); }
  ZoneScope(const ZoneScope &) = delete;
  ZoneScope &operator=(const ZoneScope &) = delete;
  bool active() const { return active_; }

 private:
  bool active_;
};

// Runs body(zone) for each zone of the table this process can test, each
// in force while its body runs; returns how many ran.
template <typename Zone, size_t N, typename Body>
int InEachZone(const Zone (&zones)[N], Body body) {
  int tested = 0;
  for (const Zone &zone : zones) {
    ZoneScope scope(zone.zone);
    if (!scope.active()) continue;
    ++tested;
    body(zone);
  }
  return tested;
}

// Why a zone test ran in no zone: Windows runs test only the zone they start in.
constexpr const char *kNoZoneOfTheTable = "start the program with TZ set to a zone of the table (UTC, Europe/London...)";

}  // namespace dates_test

#endif
