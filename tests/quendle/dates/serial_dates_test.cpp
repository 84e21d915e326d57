/*
 * Checks the serial-date helpers from quendle.h against the tables in date_conversion_cases.h.
 * Tests whose result depends on the local zone run through InEachZone, which sets each zone of
 * kDaylightBiases in turn and runs the body only for zones this process can set. Such a test is
 * skipped when no zone ran. Numbers are compared with SameDouble, which wants the same bits, so
 * the sign of a zero counts, or NaN on both sides. Texts the library returns are turned into
 * std::string with Take before they are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "date_conversion_cases.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "zone_pin.h"

namespace {

using namespace dates_test;
using testing_support::Take;

// Same double, NaN included.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST(VBDateToCTime, ReadsTheSerialDateAsLocalStandardTime) {
  // Every case table row names its zone. Only the rows for the zone now set are checked, so each
  // row is tried once, under its own zone.
  int tested = InEachZone(kDaylightBiases, [](const ZoneBias &zone) {
    for (const ZoneSerialCase &c : kCTimeCases) {
      if (std::string(c.zone) != zone.zone) continue;
      EXPECT_EQ(VBDateToCTime(c.serial), c.expected) << c.zone << " serial " << c.serial;
    }
  });
  // tested stays 0 when the process could set no zone. On Windows that happens when the program
  // started with TZ unset, so the test reports a skip rather than a pass that checked nothing.
  if (tested == 0) GTEST_SKIP() << kNoZoneOfTheTable;
}

TEST(CTimeToVBDate, DividesByADayWithoutZoneCorrection) {
  // The bitwise comparison also tells 0.0 from -0.0. A NaN input must give back a NaN of some
  // kind.
  for (const DoublePair &c : kVBDateCases) EXPECT_TRUE(SameDouble(CTimeToVBDate(c.input), c.expected)) << c.input;
  EXPECT_TRUE(std::isnan(CTimeToVBDate(std::nan(""))));
}

TEST(DSTAdjust, AddsTheDaylightBiasOfZonesThatKeepDaylightTime) {
  int tested = InEachZone(kDaylightBiases, [](const ZoneBias &zone) {
    for (double serial : {40544.5, 45474.5, 0.0, -3.25}) {
      // Zones without daylight time expect the serial unchanged. The other zones expect the bias
      // negated and scaled by this factor, then added. The inputs include zero and a negative
      // serial.
      double expected = zone.hasDaylightTime ? serial + -zone.biasMinutes * 0.0006944444444444445 : serial;
      EXPECT_TRUE(SameDouble(DSTAdjust(serial), expected)) << zone.zone << " " << serial;
    }
  });
  if (tested == 0) GTEST_SKIP() << kNoZoneOfTheTable;
}

TEST(VBDateStr, WritesTwelveDecimalsCutToTwentyTwoCharacters) {
  for (const DoubleText &c : kSerialTextCases) EXPECT_EQ(Take(VBDateStr(c.value)), c.text) << c.value;
}

TEST(VBDateMsecs, FollowsItsFourSteps) {
  for (const DoubleShort &c : kMsecCases) EXPECT_EQ(VBDateMsecs(c.value), c.expected) << c.value;
}

TEST(DateToHex, WritesTheBytesInMemoryOrder) {
  for (const DoubleText &c : kHexCases) EXPECT_EQ(Take(DateToHex(c.value)), c.text) << c.value;
}

TEST(HexToDate, UndoesDateToHex) {
  for (const DoubleText &c : kHexCases) EXPECT_TRUE(SameDouble(HexToDate(c.text), c.value)) << c.text;
  // A NaN written by DateToHex and read back must again be a NaN. SameDouble accepts any NaN bits.
  EXPECT_TRUE(SameDouble(HexToDate(Take(DateToHex(std::nan(""))).c_str()), std::nan("")));
  // Lower-case digits read as upper-case ones.
  EXPECT_EQ(HexToDate("000000000000f03f"), 1.0);
}

TEST(HexToDate, AnythingButSixteenCharactersGivesZero) {
  // Texts in blocks of their own size, so a read past the terminator trips
  // the address sanitizer.
  const char *texts[] = {"", "000000000000F03", "000000000000F03F0", "F03F", "000000000000F03F000000000000F03F"};
  // The texts are empty, one character short, one over, four long and two full dates long, so the
  // length must be exactly sixteen.
  for (const char *text : texts) {
    // The block holds the characters and the terminator and nothing more, so its last byte is the
    // terminator.
    std::vector<char> exact(text, text + std::strlen(text) + 1);
    EXPECT_TRUE(SameDouble(HexToDate(exact.data()), 0.0)) << text;
  }
  // A null pointer gives zero, as a bad length does.
  EXPECT_TRUE(SameDouble(HexToDate(nullptr), 0.0));
  // Pairs read as HexToChar reads them: an invalid pair gives 0, "3G" gives 3.
  EXPECT_TRUE(SameDouble(HexToDate("ZZZZZZZZZZZZZZZZ"), 0.0));
  // The last pair "3G" is read as the single digit 3, so the result matches a text whose last pair
  // is "03".
  EXPECT_TRUE(SameDouble(HexToDate("000000000000F03G"), HexToDate("000000000000F003")));
}

}  // namespace
