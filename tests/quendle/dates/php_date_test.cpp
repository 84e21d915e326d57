/*
 * Checks PHPDate and PHPDateNow, which format a serial date or the current clock by PHP-style
 * letters. The expected values come from tables in date_format_cases.inc, which the file calls the
 * oracle. ZoneScope sets a time zone for one test, and its active result decides whether the test
 * is skipped. PinnedClock fixes the instant that PHPDateNow and the daylight letter read.
 * InEachZone runs a check in each zone of kZones and returns how many ran, so a count of zero
 * skips the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "zone_pin.h"

namespace {

using dates_test::PinnedClock;
using dates_test::ZoneScope;
using testing_support::Take;

struct SerialFormatCase {
  double serial;
  const char *format;
  const char *expected;
};
struct FormatCase {
  const char *format;
  const char *expected;  // nullptr: no result
};
struct ZoneCase {
  const char *zone;
  int32_t standardOffsetWest;
  const char *standardName;  // the C library's name on Linux
};
struct ZoneFormatCase {
  const char *zone;
  double serial;
  const char *format;
  const char *expected;
};
struct IsoWeekCase {
  double serial;
  int week;
};
struct NowFormatCase {
  const char *zone;
  int64_t instant;
  const char *format;
  const char *expected;
};

#include "date_format_cases.inc"

// A result that may be the null handle, as text; "<null>" for null.
std::string TakeOrNull(ByteString result) { return result ? Take(result) : "<null>"; }

TEST(PHPDate, FieldLettersMatchTheOracle) {
  for (const SerialFormatCase &c : kSerialLetterCases) {
    EXPECT_EQ(TakeOrNull(PHPDate(c.serial, c.format)), c.expected) << "serial " << c.serial;
  }
}

TEST(PHPDate, IsoWeekAroundEveryYearEnd) {
  for (const IsoWeekCase &c : kIsoWeekCases) {
    // W is checked on serials around each year end, and the week prints without a leading zero, as
    // std::to_string of the table value requires.
    EXPECT_EQ(TakeOrNull(PHPDate(c.serial, "W")), std::to_string(c.week)) << "serial " << c.serial;
  }
}

// Faults of the letters' first design, each a plain wrong answer: February
// of a leap year has 29 days, and the 12-hour clock reads 12 at midnight and
// noon. The values agree with the oracle rows above.
TEST(PHPDate, MonthLengthAndTwelveHourClockAreTrue) {
  struct Case {
    double serial;
    const char *format;
    const char *expected;
  };
  // Serial 40544 is 2011-01-01 at midnight, so 0.5 / 24 adds 30 minutes. One second before noon
  // reads 11 AM, and 0.5 + 13 / 24 = 25 / 24 passes midnight into 01:00.
  const Case cases[] = {
      {40968.0, "t", "29"},          // 2012-02-29
      {41320.0, "t", "28"},          // 2013-02-15
      {36585.5, "t", "29"},          // 2000-02-29, a century divisible by 400
      {40544.0 + 0.5 / 24, "g h a", "12 12 am"},  // 00:30
      {40544.5 + 0.5 / 24, "g h a", "12 12 pm"},  // 12:30
      {40544.5 - 1.0 / 86400, "g h A", "11 11 AM"},
      {40544.5 + 13.0 / 24, "g h A", "1 01 AM"},  // 01:00 the next day
  };
  for (const Case &c : cases) EXPECT_EQ(TakeOrNull(PHPDate(c.serial, c.format)), c.expected) << c.serial;
}

// A null or empty format gives the default layout, the same text as D, jS F Y H:i:s.
TEST(PHPDate, NullOrEmptyFormatMeansTheDefault) {
  EXPECT_EQ(TakeOrNull(PHPDate(40544.5, nullptr)), "Sat, 1st January 2011 12:00:00");
  EXPECT_EQ(TakeOrNull(PHPDate(40544.5, "")), "Sat, 1st January 2011 12:00:00");
}

TEST(PHPDate, SerialDatesOutsideTheRangeGiveNull) {
  // Accepted serials run from 25569 (1970-01-01) through 49710 (2036-02-05). Anything below,
  // anything from 49711 on, and zero, negatives, infinities and NaN give null.
  const double rejected[] = {25568.9,
                             25568.0,
                             49711.0,
                             49711.5,
                             -1.0,
                             -40544.5,
                             0.0,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  for (double serial : rejected) EXPECT_EQ(PHPDate(serial, "Y-m-d"), nullptr) << serial;
  EXPECT_EQ(TakeOrNull(PHPDate(25569.0, "Y-m-d H:i:s")), "1970-01-01 00:00:00");
  EXPECT_EQ(TakeOrNull(PHPDate(49710.0, "Y-m-d H:i:s")), "2036-02-05 00:00:00");
  // The fraction rounds up to the next day, even past the last accepted day.
  EXPECT_EQ(TakeOrNull(PHPDate(49710.99999, "Y-m-d H:i:s")), "2036-02-06 00:00:00");
}

TEST(PHPDate, FormatLanguageMatchesItsModel) {
  ZoneScope scope("UTC");  // "r" holds an offset
  if (!scope.active()) GTEST_SKIP() << "this process runs in another zone";
  for (const FormatCase &c : kLanguageCases) {
    const char *expected = c.expected ? c.expected : "<null>";
    std::string format = c.format;
    // Long formats are reported by their length and first 80 characters only.
    EXPECT_EQ(TakeOrNull(PHPDate(kLanguageSerial, c.format)), expected)
        << "format (" << format.size() << " characters) " << format.substr(0, 80);
  }
}

TEST(PHPDate, ZoneLettersUseTheStandardOffset) {
  int tested = dates_test::InEachZone(kZones, [](const ZoneCase &zone) {
    // The clock is pinned to a summer instant, yet the zone letters still use the standard offset
    // and name.
    PinnedClock clock(kPinnedSummerInstant);
    for (const ZoneFormatCase &c : kZoneLetterCases) {
      if (std::string(c.zone) != zone.zone) continue;
      EXPECT_EQ(TakeOrNull(PHPDate(c.serial, c.format)), c.expected) << c.zone << " serial " << c.serial;
    }
    // e gives the standard name (at most 30 characters), T its first three.
    std::string name = dates_test::SystemStandardName(zone.standardName);
    EXPECT_EQ(TakeOrNull(PHPDate(40544.5, "e")), name.substr(0, 30)) << zone.zone;
    EXPECT_EQ(TakeOrNull(PHPDate(40544.5, "T")), name.substr(0, 3)) << zone.zone;
    EXPECT_EQ(TakeOrNull(PHPDate(40544.5, "\\e\\T\\I")), "eTI");
  });
  if (tested == 0) GTEST_SKIP() << dates_test::kNoZoneOfTheTable;
}

TEST(PHPDate, DaylightLetterTellsTheMomentOfTheCall) {
  ZoneScope scope("Europe/London");
  if (!scope.active()) GTEST_SKIP() << "this process runs in another zone";
  // 2024-03-31 00:59:59 and 01:00:00 UTC: just before and at the change.
  for (int64_t instant : {int64_t{1711846799}, int64_t{1711846800}}) {
    PinnedClock clock(instant);
    const char *expected = instant == 1711846800 ? "1" : "0";
    for (double serial : {40544.5, 45474.5}) EXPECT_EQ(TakeOrNull(PHPDate(serial, "I")), expected) << instant;
  }
}

TEST(PHPDate, EmptyZoneNameLeavesItsLettersAlone) {
  ZoneScope scope("<>0");  // a POSIX zone with an empty name
  if (!scope.active()) GTEST_SKIP() << "the Windows runtime cannot be given a zone without a name";
  EXPECT_EQ(TakeOrNull(PHPDate(40544.5, "e T I O")), "e T I +0000");
}

TEST(PHPDateNow, ReadsTheLocalTimeOfTheClock) {
  int tested = dates_test::InEachZone(kZones, [](const ZoneCase &zone) {
    for (const NowFormatCase &c : kNowCases) {
      if (std::string(c.zone) != zone.zone) continue;
      PinnedClock clock(c.instant);
      // Each zone's rows are checked at their own pinned instants.
      EXPECT_EQ(TakeOrNull(PHPDateNow(c.format)), c.expected) << c.zone << " at " << c.instant;
    }
  });
  if (tested == 0) GTEST_SKIP() << dates_test::kNoZoneOfTheTable;
}

TEST(PHPDateNow, DefaultFormatAndOverlongFormat) {
  PinnedClock clock(1293883200);  // 2011-01-01 12:00:00 UTC
  std::string byDefault = TakeOrNull(PHPDateNow(nullptr));
  EXPECT_EQ(TakeOrNull(PHPDateNow("")), byDefault);
  EXPECT_EQ(TakeOrNull(PHPDateNow("D, jS F Y H:i:s")), byDefault);
  // Formats of up to 1024 characters are accepted and 1025 gives null. The 1024 x characters, none
  // of them a format letter, come back unchanged.
  EXPECT_EQ(PHPDateNow(std::string(1025, 'x').c_str()), nullptr);
  EXPECT_EQ(TakeOrNull(PHPDateNow(std::string(1024, 'x').c_str())), std::string(1024, 'x'));
}

TEST(PHPDateNow, UtcClockGivesTheOracleDefault) {
  ZoneScope scope("UTC");
  if (!scope.active()) GTEST_SKIP() << "this process runs in another zone";
  PinnedClock clock(1293883200);
  EXPECT_EQ(TakeOrNull(PHPDateNow(nullptr)), "Sat, 1st January 2011 12:00:00");
}

}  // namespace
