// date_conversion_cases.h -- the record types of the generated conversion
// tables, and the tables (see gen_date_conversion_cases.py).
#ifndef TESTS_QUENDLE_DATES_DATE_CONVERSION_CASES_H
#define TESTS_QUENDLE_DATES_DATE_CONVERSION_CASES_H

#include <cstdint>
#include <limits>

namespace dates_test {

struct ZoneSerialCase {
  const char *zone;
  double serial;
  double expected;
};
struct DoublePair {
  double input;
  double expected;
};
struct ZoneBias {
  const char *zone;
  bool hasDaylightTime;
  int32_t biasMinutes;
};
struct DoubleText {
  double value;
  const char *text;
};
struct DoubleShort {
  double value;
  int16_t expected;
};
struct UkCase {
  const char *text;
  const char *shortYear;  // UKShortToISODate; nullptr: null
  const char *longYear;   // UKToISODate
};
struct TextPair {
  const char *text;
  const char *expected;
};
struct ShortLong {
  int16_t input;
  int32_t expected;
};
struct ShortText {
  int16_t input;
  const char *expected;
};

#include "date_conversion_cases.inc"

}  // namespace dates_test

#endif
