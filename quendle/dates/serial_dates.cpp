// serial_dates.cpp -- the Basic host's serial dates against Unix times, the
// zone's daylight bias, and a serial date's text, milliseconds and bytes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "codecs/hex.h"
#include "dates/date_format.h"
#include "frame/bytestring.h"
#include "frame/number_text.h"
#include "platform/localtime.h"
#include "quendle.h"

namespace dates {
namespace {

constexpr double kDaysPerSecond = 1.1574074074074073e-05;  // 1 / 86400
constexpr double kDaysPerMinute = 0.0006944444444444445;   // 1 / 1440
constexpr double kEpochSerial = 25569.0;                   // 1970-01-01
constexpr size_t kSerialTextCap = 22;
constexpr int kSerialTextDecimals = 12;

double Fraction(double value) {
  double whole = 0.0;
  return std::modf(value, &whole);
}

}  // namespace
}  // namespace dates

QUENDLE_API double QCALL VBDateToCTime(double serial) {
  dates::DateFields fields;
  if (!dates::SerialToDateFields(serial, &fields)) return -1.0;
  // Read as local standard time: the zone's standard offset, never daylight time.
  int32_t offsetWest = 0;
  const char *name = nullptr;
  platform::RuntimeZone(&offsetWest, &name);
  return static_cast<double>(dates::FieldsToUnixTime(fields, offsetWest));
}

QUENDLE_API double QCALL CTimeToVBDate(double unixTime) { return unixTime * dates::kDaysPerSecond + dates::kEpochSerial; }

QUENDLE_API double QCALL DSTAdjust(double serial) {
  int32_t bias = 0;
  if (!platform::DaylightBiasMinutes(&bias)) return serial;
  return serial + static_cast<double>(-bias) * dates::kDaysPerMinute;
}

QUENDLE_API ByteString QCALL VBDateStr(double serial) {
  std::string text = frame::FixedText(serial, dates::kSerialTextDecimals);
  if (text.size() > dates::kSerialTextCap) text.resize(dates::kSerialTextCap);
  return frame::NewTextString(text.c_str());
}

QUENDLE_API int16_t QCALL VBDateMsecs(double serial) {
  double a = dates::Fraction(serial) * 100000.0;
  double b = dates::Fraction(a) * 10000.0 * 1000.0;
  double up = std::ceil(b);
  // |b| stays below 10^7 for every finite serial; a NaN has no milliseconds.
  if (!(std::fabs(up) < 1e8)) return 0;
  int16_t c = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(up)));
  return static_cast<int16_t>(c % 1000);
}

// ---- a serial date's bytes as hexadecimal text ----------------------------------

QUENDLE_API ByteString QCALL DateToHex(double serial) {
  uint8_t bytes[sizeof serial];
  std::memcpy(bytes, &serial, sizeof serial);
  char digits[2 * sizeof serial];
  for (size_t i = 0; i < sizeof serial; ++i) codecs::WriteHexByte(digits + 2 * i, bytes[i]);
  return frame::NewBinaryString(digits, sizeof digits);
}

QUENDLE_API double QCALL HexToDate(const char *text) {
  double serial = 0.0;
  if (!text || strnlen(text, 2 * sizeof serial + 1) != 2 * sizeof serial) return 0.0;
  uint8_t bytes[sizeof serial];
  for (size_t i = 0; i < sizeof serial; ++i) {
    const char pair[3] = {text[2 * i], text[2 * i + 1], '\0'};
    bytes[i] = HexToChar(pair);
  }
  std::memcpy(&serial, bytes, sizeof serial);
  return serial;
}
