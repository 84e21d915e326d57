// php_date.cpp -- PHPDate and PHPDateNow: a serial date or the current local
// time through the date-format language.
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
  platform::LocalTime local;
  if (!platform::LocalTimeOf(platform::UnixTimeNow(), &local)) return false;
  DateFields date = CivilDateFields(DaysFromCivil(local.year, local.month, local.day),
                                    int64_t{local.hour} * 3600 + local.minute * 60 + local.second);
  date.daylight = local.daylight ? 1 : 0;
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
