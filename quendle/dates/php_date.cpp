// php_date.cpp -- PHPDate and PHPDateNow: a serial date or the current local
// time through the date-format language.
#include <ctime>

#include "dates/date_format.h"
#include "frame/bytestring.h"
#include "platform/localtime.h"
#include "quendle.h"

namespace dates {
namespace {

ByteString FormatToByteString(const char *format, const DateFields &fields) {
  if (!format || !*format) format = kDefaultDateFormat;
  char text[kDateTextCap + 1];
  if (FormatDateFields(format, fields, text) == 0) return nullptr;
  return frame::NewTextString(text);
}

// The current local time as fields; day of week and day of year come from
// the date itself.
bool NowAsDateFields(DateFields *fields) {
  std::tm local{};
  if (!platform::LocalTimeOf(platform::UnixTimeNow(), &local)) return false;
  DateFields date = CivilDateFields(DaysFromCivil(int64_t{local.tm_year} + 1900, int64_t{local.tm_mon} + 1, local.tm_mday),
                                    int64_t{local.tm_hour} * 3600 + local.tm_min * 60 + local.tm_sec);
  date.daylight = local.tm_isdst > 0 ? 1 : 0;
  *fields = date;
  return true;
}

}  // namespace
}  // namespace dates

QUENDLE_API ByteString QCALL PHPDateNow(const char *format) {
  dates::DateFields fields;
  if (!dates::NowAsDateFields(&fields)) return nullptr;
  return dates::FormatToByteString(format, fields);
}

QUENDLE_API ByteString QCALL PHPDate(double serial, const char *format) {
  dates::DateFields fields;
  if (!dates::SerialToDateFields(serial, &fields)) return nullptr;
  return dates::FormatToByteString(format, fields);
}
