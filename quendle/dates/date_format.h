// date_format.h -- the date-format language behind PHPDate and PHPDateNow,
// shared with the variant dumper and the date conversions.
#ifndef QUENDLE_DATES_DATE_FORMAT_H
#define QUENDLE_DATES_DATE_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace dates {

// One broken-down local date and time, in the C runtime's counting. The
// formatter reads the first eight fields and trusts none of them to be in range.
struct DateFields {
  int32_t second;    // 0..59
  int32_t minute;    // 0..59
  int32_t hour;      // 0..23
  int32_t day;       // day of month, 1..31
  int32_t month;     // 0 = January .. 11
  int32_t year;      // years since 1900
  int32_t weekday;   // 0 = Sunday .. 6
  int32_t yearDay;   // 0 = 1 January
  int32_t daylight;  // daylight-saving flag
};

// The zone as the letters e, T, I, O, P, Z and U read it.
struct ZoneSettings {
  int32_t standardOffsetWest;  // seconds west of UTC; one hour east gives -3600
  char standardName[64];       // the standard-time name; may be empty
  bool daylightNow;            // daylight-saving time is in force at the moment of the call
};

// The runtime's zone, initialised afresh.
ZoneSettings ReadZoneSettings();

// The longest format and the longest formatted text, in characters.
constexpr size_t kDateTextCap = 1024;

// The format used when a caller gives none.
extern const char kDefaultDateFormat[];

// Serial dates whose whole part lies in 25569 (1970-01-01) .. 49710
// (2036-02-05) become wall-clock fields; anything else (NaN included) fails.
bool SerialToDateFields(double serial, DateFields *fields);

// Days from 1970-01-01 to a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);

// Fields of a date given as days since 1970-01-01 plus seconds into that day;
// both may run past their range and carry.
DateFields CivilDateFields(int64_t daysSinceEpoch, int64_t secondsOfDay);

// Seconds since 1970-01-01 00:00:00 UTC of the fields read as a wall-clock
// time offsetWest seconds behind UTC (fields out of range carry over).
int64_t FieldsToUnixTime(const DateFields &fields, int64_t offsetWest);

// Expands format into text (at most kDateTextCap characters plus a
// terminator) and returns its length. 0 means no result: a null format, a
// format longer than kDateTextCap, or an empty expansion.
size_t FormatDateFields(const char *format, const DateFields &fields, char (&text)[kDateTextCap + 1]);

// ISO 8601 week number, 1..53, of the fields' year and day of year.
int64_t IsoWeekNumber(const DateFields &fields);

// The English ordinal suffix of a number: "st", "nd", "rd", or "th" (also
// for every number ending in 11, 12 or 13, and for numbers below 1).
const char *OrdinalSuffix(int64_t number);

// Gregorian leap year; remainders follow the sign of the year.
bool IsLeapYear(int64_t year);

}  // namespace dates

#endif
