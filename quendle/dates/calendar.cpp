// calendar.cpp -- leap years and the English ordinal suffixes of day numbers.
#include <cstdint>

#include "dates/date_format.h"
#include "frame/bytestring.h"
#include "quendle.h"

namespace dates {
namespace {

// The last suffix NumOrd produced, shared by every caller as it always was.
char gLastSuffix[3] = "xx";

}  // namespace
}  // namespace dates

QUENDLE_API int32_t QCALL IsLeapYear(int16_t year) { return dates::IsLeapYear(year) ? -1 : 0; }

QUENDLE_API ByteString QCALL NumOrd(int16_t number) {
  const char *suffix = number < 1 ? "xx" : dates::OrdinalSuffix(number);
  dates::gLastSuffix[0] = suffix[0];
  dates::gLastSuffix[1] = suffix[1];
  return frame::NewTextString(dates::gLastSuffix);
}
