// number_bases.cpp -- numbers written in any base from 2 to 16, and binary
// digit text read and written.
#include <cstring>

#include "codecs/hex.h"
#include "frame/bytestring.h"

namespace codecs {
namespace {

ByteString BinaryDigits(uint32_t value, int bits) {
  char digits[32];
  for (int i = 0; i < bits; ++i) digits[i] = (value >> (bits - 1 - i)) & 1u ? '1' : '0';
  return frame::NewBinaryString(digits, static_cast<uint32_t>(bits));
}

}  // namespace
}  // namespace codecs

// ---- any base from 2 to 16 -----------------------------------------------------

QUENDLE_API ByteString QCALL BaseConv(uint32_t value, int16_t base) {
  if (base < 2 || base > 16) return nullptr;
  char digits[32];
  int start = sizeof digits;
  do {
    digits[--start] = codecs::kHexDigits[value % static_cast<uint32_t>(base)];
    value /= static_cast<uint32_t>(base);
  } while (value != 0);
  return frame::NewBinaryString(digits + start, static_cast<uint32_t>(sizeof digits - start));
}

QUENDLE_API ByteString QCALL BaseConvDouble(double value, int16_t base) {
  if (base < 2 || base > 16 || value > 4503599627370495.0) return nullptr;
  // Below zero (and for no number at all) there are no digits to give.
  if (!(value > -1.0)) return nullptr;
  int64_t number = static_cast<int64_t>(value);
  char digits[64];
  int start = sizeof digits;
  do {
    digits[--start] = codecs::kHexDigits[number % base];
    number /= base;
  } while (number > 0);
  return frame::NewBinaryString(digits + start, static_cast<uint32_t>(sizeof digits - start));
}

QUENDLE_API ByteString QCALL Bin8(uint8_t value) { return codecs::BinaryDigits(value, 8); }
QUENDLE_API ByteString QCALL Bin16(int16_t value) { return codecs::BinaryDigits(static_cast<uint16_t>(value), 16); }
QUENDLE_API ByteString QCALL Bin32(int32_t value) { return codecs::BinaryDigits(static_cast<uint32_t>(value), 32); }

QUENDLE_API ByteString QCALL DecToBin(int32_t value, int16_t trim) {
  uint32_t v = static_cast<uint32_t>(value);
  int bits = v <= 0xFF ? 8 : v <= 0xFFFF ? 16 : 32;
  char digits[32];
  for (int i = 0; i < bits; ++i) digits[i] = (v >> (bits - 1 - i)) & 1u ? '1' : '0';
  int start = 0;
  if (trim != 0)
    while (start < bits && digits[start] == '0') ++start;
  return frame::NewBinaryString(digits + start, static_cast<uint32_t>(bits - start));
}

QUENDLE_API int32_t QCALL BinToDec(const char *text) {
  if (!text || !*text) return 0;
  if (strnlen(text, 3) > 2 && text[0] == '&' && (text[1] == 'b' || text[1] == 'B')) text += 2;
  // The run of binary digits is the number; with more than 32 of them the
  // result keeps its low 32 bits.
  uint32_t value = 0;
  for (const char *at = text; *at == '0' || *at == '1'; ++at) value = (value << 1) | static_cast<uint32_t>(*at - '0');
  return static_cast<int32_t>(value);
}
