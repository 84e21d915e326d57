// date_format.cpp -- the letter-driven date-format language: each recognised
// letter of a format is replaced by one field of a date, a backslash makes the
// next character literal, everything else is copied. The text never grows
// past kDateTextCap characters, whatever the format or the fields hold.
#include "dates/date_format.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/localtime.h"

namespace dates {

const char kDefaultDateFormat[] = "D, jS F Y H:i:s";

namespace {

// The longest expansion of one letter (a zone name is cut to this).
constexpr size_t kLetterCap = 30;

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kUnixEpochSerial = 25569;  // 1970-01-01 as a serial date
constexpr int64_t kLastSerialDay = 49710;    // 2036-02-05
constexpr double kSecondNoise = 1e-5;        // seconds

// Index 7 of the day tables and 12 of the month tables answer fields out of range.
const char *const kDayNames[8] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Error"};
const char *const kShortDayNames[8] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Err"};
const char *const kMonthNames[13] = {"January", "February", "March",     "April",   "May",      "June",    "July",
                                     "August",  "September", "October", "November", "December", "Error"};
const char *const kShortMonthNames[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                          "Aug", "Sep", "Oct", "Nov", "Dec", "ERR"};
const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The composite letters and what they stand for; only the first of them found
// in a format is expanded, once.
struct Composite {
  char letter;
  const char *expansion;
};
const Composite kComposites[3] = {
    {'r', "D, d M Y H:i:s O"},
    {'c', "Y-m-d\\TH:i:sO"},
    {'C', "D M d H:i:s Y"},
};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

}  // namespace

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  int64_t era = FloorDiv(year, 400);
  int64_t yearOfEra = year - era * 400;
  int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

namespace {

// The reverse: year, month 1..12 and day of a count of days from 1970-01-01.
void CivilFromDays(int64_t days, int64_t *year, int64_t *month, int64_t *day) {
  days += 719468;
  int64_t era = FloorDiv(days, 146097);
  int64_t dayOfEra = days - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  *month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

// Decimal text of value with at least minDigits digits; a sign only for a
// negative value unless alwaysSign. The caller's buffer holds 21 characters.
size_t WriteDecimal(char *out, int64_t value, int minDigits, bool alwaysSign) {
  char digits[20];
  int count = 0;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count < minDigits) digits[count++] = '0';
  size_t n = 0;
  if (value < 0)
    out[n++] = '-';
  else if (alwaysSign)
    out[n++] = '+';
  while (count > 0) out[n++] = digits[--count];
  return n;
}

size_t WriteText(char *out, const char *text, size_t limit) {
  size_t n = strnlen(text, limit);
  std::memcpy(out, text, n);
  return n;
}

int64_t FullYear(const DateFields &fields) { return int64_t{fields.year} + 1900; }

const char *DayName(const char *const (&table)[8], int32_t weekday) {
  return table[weekday >= 0 && weekday <= 6 ? weekday : 7];
}
const char *MonthName(const char *const (&table)[13], int32_t month) {
  return table[month >= 0 && month <= 11 ? month : 12];
}

// Writes the expansion of one letter to out (at most kLetterCap characters);
// false when the letter is not one of the language's or is left as it is.
bool ExpandLetter(char letter, const DateFields &f, const ZoneSettings &zone, char *out, size_t *length) {
  size_t n = 0;
  const int64_t hour = f.hour;
  // Offsets of O and P: hours truncate toward zero and always carry a sign,
  // so a zone less than an hour from UTC shows "+00" on either side.
  const int64_t west = zone.standardOffsetWest;
  const int64_t offsetHours = -(west / 3600);
  const int64_t offsetMinutes = std::llabs((west % 3600) / 60);
  switch (letter) {
    case 'd': n = WriteDecimal(out, f.day, 2, false); break;
    case 'D': n = WriteText(out, DayName(kShortDayNames, f.weekday), kLetterCap); break;
    case 'j': n = WriteDecimal(out, f.day, 1, false); break;
    case 'l': n = WriteText(out, DayName(kDayNames, f.weekday), kLetterCap); break;
    case 'N': n = WriteDecimal(out, f.weekday == 0 ? 7 : f.weekday, 1, false); break;
    case 'S': n = WriteText(out, OrdinalSuffix(f.day), kLetterCap); break;
    case 'w': n = WriteDecimal(out, f.weekday, 1, false); break;
    case 'z': n = WriteDecimal(out, f.yearDay, 1, false); break;
    case 'W': n = WriteDecimal(out, IsoWeekNumber(f), 1, false); break;
    case 'F': n = WriteText(out, MonthName(kMonthNames, f.month), kLetterCap); break;
    case 'm': n = WriteDecimal(out, int64_t{f.month} + 1, 2, false); break;
    case 'M': n = WriteText(out, MonthName(kShortMonthNames, f.month), kLetterCap); break;
    case 'n': n = WriteDecimal(out, int64_t{f.month} + 1, 1, false); break;
    case 't': {
      if (f.month < 0 || f.month > 11) return false;
      int days = kDaysInMonth[f.month] + (f.month == 1 && IsLeapYear(FullYear(f)) ? 1 : 0);
      n = WriteDecimal(out, days, 1, false);
      break;
    }
    case 'L': n = WriteDecimal(out, IsLeapYear(FullYear(f)) ? 1 : 0, 1, false); break;
    case 'Y': n = WriteDecimal(out, FullYear(f), 4, false); break;
    case 'y':
    case 'o': n = WriteDecimal(out, FullYear(f) % (FullYear(f) >= 2000 ? 2000 : 1900), 2, false); break;
    case 'a': n = WriteText(out, hour < 12 ? "am" : "pm", kLetterCap); break;
    case 'A': n = WriteText(out, hour < 12 ? "AM" : "PM", kLetterCap); break;
    case 'B': n = WriteText(out, "0", kLetterCap); break;
    // The 12-hour clock reads 12 at midnight and at noon, never 0.
    case 'g': n = WriteDecimal(out, hour % 12 == 0 ? 12 : hour % 12, 1, false); break;
    case 'h': n = WriteDecimal(out, hour % 12 == 0 ? 12 : hour % 12, 2, false); break;
    case 'G':
    case 'H': n = WriteDecimal(out, hour, 2, false); break;
    case 'i': n = WriteDecimal(out, f.minute, 2, false); break;
    case 's': n = WriteDecimal(out, f.second, 2, false); break;
    case 'e':
    case 'T':
    case 'I':
      // Without a zone name these three stay in the text as they are.
      if (zone.standardName[0] == '\0') return false;
      if (letter == 'e') n = WriteText(out, zone.standardName, kLetterCap);
      if (letter == 'T') n = WriteText(out, zone.standardName, 3);
      if (letter == 'I') n = WriteText(out, zone.daylightNow ? "1" : "0", kLetterCap);
      break;
    case 'O':
      n = WriteDecimal(out, offsetHours, 2, true);
      n += WriteDecimal(out + n, offsetMinutes, 2, false);
      break;
    case 'P':
      n = WriteDecimal(out, offsetHours, 2, true);
      out[n++] = ':';
      n += WriteDecimal(out + n, offsetMinutes, 2, false);
      break;
    case 'Z': n = WriteDecimal(out, west, 1, false); break;
    case 'U': n = WriteDecimal(out, FieldsToUnixTime(f, west), 1, false); break;
    default: return false;
  }
  *length = n;
  return true;
}

// Copies format to work with the first composite letter it holds expanded,
// when the result still fits; returns the working text's length.
size_t ExpandComposite(const char *format, size_t length, char *work) {
  std::memcpy(work, format, length);
  for (const Composite &composite : kComposites) {
    const void *found = std::memchr(format, composite.letter, length);
    if (!found) continue;
    size_t at = static_cast<size_t>(static_cast<const char *>(found) - format);
    size_t insert = std::strlen(composite.expansion);
    if (length - 1 + insert > kDateTextCap) return length;
    std::memcpy(work + at, composite.expansion, insert);
    std::memcpy(work + at + insert, format + at + 1, length - at - 1);
    return length - 1 + insert;
  }
  return length;
}

}  // namespace

ZoneSettings ReadZoneSettings() {
  ZoneSettings zone{};
  const char *name = "";
  platform::RuntimeZone(&zone.standardOffsetWest, &name);
  size_t length = strnlen(name, sizeof zone.standardName - 1);
  std::memcpy(zone.standardName, name, length);
  zone.standardName[length] = '\0';
  std::tm now{};
  zone.daylightNow = platform::LocalTimeOf(platform::UnixTimeNow(), &now) && now.tm_isdst > 0;
  return zone;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const char *OrdinalSuffix(int64_t number) {
  static const char *const kSuffixes[4] = {"th", "st", "nd", "rd"};
  int64_t r = number % 10;
  int64_t tens = number % 100;
  if (r >= 1 && r <= 3 && !(tens >= 11 && tens <= 13)) return kSuffixes[r];
  return kSuffixes[0];
}

int64_t IsoWeekNumber(const DateFields &fields) {
  const int64_t year = FullYear(fields);
  const int64_t day = int64_t{fields.yearDay} + 1;
  const int64_t yy = (year - 1) % 100;
  const int64_t century = (year - 1) - yy;
  const int64_t g = yy + yy / 4;
  const int64_t firstWeekday = 1 + ((((century / 100) % 4) * 5 + g) % 7);  // 1 = Monday
  const int64_t weekday = 1 + ((day + firstWeekday - 2) % 7);
  if (day <= 8 - firstWeekday && firstWeekday > 4)
    return firstWeekday == 5 || (firstWeekday == 6 && IsLeapYear(year - 1)) ? 53 : 52;
  if ((IsLeapYear(year) ? 366 : 365) - day < 4 - weekday) return 1;
  return (day + (7 - weekday) + (firstWeekday - 1)) / 7 - (firstWeekday > 4 ? 1 : 0);
}

DateFields CivilDateFields(int64_t daysSinceEpoch, int64_t secondsOfDay) {
  int64_t days = daysSinceEpoch + FloorDiv(secondsOfDay, kSecondsPerDay);
  int64_t seconds = FloorMod(secondsOfDay, kSecondsPerDay);
  int64_t year = 0, month = 0, day = 0;
  CivilFromDays(days, &year, &month, &day);
  DateFields fields{};
  fields.second = static_cast<int32_t>(seconds % 60);
  fields.minute = static_cast<int32_t>(seconds / 60 % 60);
  fields.hour = static_cast<int32_t>(seconds / 3600);
  fields.day = static_cast<int32_t>(day);
  fields.month = static_cast<int32_t>(month - 1);
  fields.year = static_cast<int32_t>(year - 1900);
  fields.weekday = static_cast<int32_t>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
  fields.yearDay = static_cast<int32_t>(days - DaysFromCivil(year, 1, 1));
  return fields;
}

bool SerialToDateFields(double serial, DateFields *fields) {
  double whole = 0.0;
  double fraction = std::modf(serial, &whole);
  if (!(whole >= kUnixEpochSerial && whole <= kLastSerialDay)) return false;
  // Seconds round up: a product that is already whole stays, 86399.2 becomes
  // 86400 and carries into the next day. A time stored for a whole second
  // comes back from the double a few hundred nanoseconds past it at most;
  // that is binary noise, not part of a second, and must not round up.
  int64_t seconds = static_cast<int64_t>(std::ceil(fraction * 86400.0 - kSecondNoise));
  *fields = CivilDateFields(static_cast<int64_t>(whole) - kUnixEpochSerial, seconds);
  return true;
}

int64_t FieldsToUnixTime(const DateFields &fields, int64_t offsetWest) {
  int64_t year = FullYear(fields) + FloorDiv(fields.month, 12);
  int64_t month = FloorMod(fields.month, 12) + 1;
  int64_t days = DaysFromCivil(year, month, 1) + fields.day - 1;
  return days * kSecondsPerDay + int64_t{fields.hour} * 3600 + int64_t{fields.minute} * 60 + fields.second +
         offsetWest;
}

size_t FormatDateFields(const char *format, const DateFields &fields, char (&text)[kDateTextCap + 1]) {
  if (!format) return 0;
  size_t formatLength = strnlen(format, kDateTextCap + 1);
  if (formatLength > kDateTextCap) return 0;
  char work[kDateTextCap];
  size_t workLength = ExpandComposite(format, formatLength, work);
  const ZoneSettings zone = ReadZoneSettings();

  // text[0, out) is what the scan has produced; work[at, workLength) is what
  // it has not reached. Their lengths together are the working text's.
  size_t out = 0;
  size_t at = 0;
  while (at < workLength && out + (workLength - at) < kDateTextCap) {
    while (at + 1 < workLength && work[at] == '\\') {
      text[out++] = work[at + 1];
      at += 2;
    }
    if (at == workLength) break;
    char expansion[kLetterCap];
    size_t length = 0;
    if (!ExpandLetter(work[at], fields, zone, expansion, &length)) {
      text[out++] = work[at++];
      continue;
    }
    // An expansion that would carry the text past the cap is skipped: the
    // letter and everything after it stay as they are.
    if (out + length + (workLength - at - 1) > kDateTextCap) break;
    std::memcpy(text + out, expansion, length);
    out += length;
    ++at;
  }
  std::memcpy(text + out, work + at, workLength - at);
  out += workLength - at;
  text[out] = '\0';
  return out;
}

}  // namespace dates
