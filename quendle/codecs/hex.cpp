// hex.cpp -- numbers and bytes to and from hexadecimal text. The readers take
// text from hosts and files as it comes: they stop at the terminator and never
// look past it.
#include "codecs/hex.h"

#include <cmath>
#include <cstring>

#include "frame/bytestring.h"
#include "platform/automation.h"

namespace codecs {

const char kHexDigits[17] = "0123456789ABCDEF";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

constexpr uint32_t kLongestString = 0x7FFFFFFF;

// Skips one leading "&h" or "0x" in either case.
const char *SkipHexPrefix(const char *text) {
  if ((text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) ||
      (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')))
    return text + 2;
  return text;
}

// The two-character reader behind HexToChar and HexToStr: a leading blank
// counts as 0, an invalid second character leaves the first digit alone.
uint8_t ReadHexByte(const char *text) {
  text = SkipHexPrefix(text);
  char c0 = text[0];
  if (c0 == '\0') return 0;
  int value = HexDigitValue(c0);
  if (text[1] == '\0') return value < 0 ? 0 : static_cast<uint8_t>(value);
  if (value < 0) {
    if (c0 != ' ' && c0 != '\t') return 0;
    value = 0;
  }
  int low = HexDigitValue(text[1]);
  if (low >= 0) value = value * 16 + low;
  return static_cast<uint8_t>(value);
}

// Reads exactly the two characters at text (a copy, so the reader stops there).
uint8_t ReadHexPair(const char *text) {
  const char pair[3] = {text[0], text[1], '\0'};
  return ReadHexByte(pair);
}

// The unsigned value of 1 to 8 hexadecimal digits after an optional prefix;
// false for anything else.
bool ReadHexDigits(const char *text, uint32_t *value) {
  text = SkipHexPrefix(text);
  size_t n = strnlen(text, 9);
  if (n < 1 || n > 8) return false;
  uint32_t result = 0;
  for (size_t i = 0; i < n; ++i) {
    int digit = HexDigitValue(text[i]);
    if (digit < 0) return false;
    result = result * 16 + static_cast<uint32_t>(digit);
  }
  *value = result;
  return true;
}

double HexTextToLong(const char *text) {
  uint32_t value = 0;
  return text && ReadHexDigits(text, &value) ? static_cast<double>(value) : 0.0;
}

ByteString HexBytes(const uint8_t *bytes, uint32_t length, int32_t lineLength) {
  uint64_t breaks = lineLength >= 1 ? (uint64_t{length} - 1) / static_cast<uint32_t>(lineLength) : 0;
  uint64_t total = uint64_t{length} * 2 + breaks * 2;
  if (total > kLongestString) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(total));
  if (!result) return nullptr;
  char *out = result;
  for (uint32_t i = 0; i < length; ++i) {
    if (lineLength >= 1 && i != 0 && i % static_cast<uint32_t>(lineLength) == 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
    WriteHexByte(out, bytes[i]);
    out += 2;
  }
  return result;
}

}  // namespace

uint32_t HexToDword(const char *text) {
  uint32_t value = 0;
  return text && ReadHexDigits(text, &value) ? value : 0;
}

}  // namespace codecs

// ---- hexadecimal writers -------------------------------------------------------

QUENDLE_API ByteString QCALL CharToHex(int16_t value) {
  char digits[2];
  codecs::WriteHexByte(digits, static_cast<uint8_t>(value));
  return frame::NewBinaryString(digits, 2);
}

QUENDLE_API ByteString QCALL IntToHex(int16_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  char digits[4];
  codecs::WriteHexByte(digits, static_cast<uint8_t>(v >> 8));
  codecs::WriteHexByte(digits + 2, static_cast<uint8_t>(v));
  return frame::NewBinaryString(digits, 4);
}

QUENDLE_API ByteString QCALL LongToHex(double value) {
  if (value > 4294967295.0) return frame::NewTextString("0");
  // Truncation toward zero to 64 bits; what does not fit (or is no number)
  // has no low half to show and writes eight zeros.
  uint32_t low = 0;
  if (value >= -9223372036854775808.0) low = static_cast<uint32_t>(static_cast<int64_t>(value));
  char digits[8];
  for (int i = 0; i < 4; ++i) codecs::WriteHexByte(digits + 2 * i, static_cast<uint8_t>(low >> (24 - 8 * i)));
  return frame::NewBinaryString(digits, 8);
}

// ---- hexadecimal readers -------------------------------------------------------

QUENDLE_API uint8_t QCALL HexToChar(const char *text) { return text ? codecs::ReadHexByte(text) : 0; }

QUENDLE_API uint16_t QCALL HexToInt(const char *text) {
  if (!text) return 0;
  text = codecs::SkipHexPrefix(text);
  size_t n = strnlen(text, 5);
  if (n == 0 || codecs::HexDigitValue(text[0]) < 0) return 0;
  switch (n) {
    case 1:
    case 2:
      return codecs::ReadHexByte(text);
    case 3:
      return static_cast<uint16_t>(codecs::HexDigitValue(text[0]) * 256 + codecs::ReadHexPair(text + 1));
    case 4:
      return static_cast<uint16_t>(codecs::ReadHexPair(text) * 256 + codecs::ReadHexPair(text + 2));
    default:
      return 0;
  }
}

QUENDLE_API double QCALL HexToLong(const char *text) { return codecs::HexTextToLong(text); }

QUENDLE_API double QCALL HexToDouble(const char *text) {
  if (!text) return 0.0;
  size_t n = strnlen(text, 17);
  if (n == 0 || n > 16) return 0.0;
  if (n <= 8) return codecs::HexTextToLong(text);
  char high[9] = {};
  std::memcpy(high, text, n - 8);
  uint32_t highValue = 0, lowValue = 0;
  const char *lowText = text + (n - 8);
  if (!codecs::ReadHexDigits(high, &highValue)) highValue = 0;
  if (!codecs::ReadHexDigits(lowText, &lowValue)) lowValue = 0;
  // Sixteen digits with the top bit set are a negative 64-bit value.
  uint64_t bits = (uint64_t{highValue} << 32) | lowValue;
  return static_cast<double>(static_cast<int64_t>(bits));
}

// ---- byte strings and hexadecimal text ------------------------------------------

QUENDLE_API ByteString QCALL StrToHex(const char *bytes, int32_t length, int16_t lineLength) {
  if (!bytes || length < 0) return nullptr;
  uint32_t count = length == 0 ? frame::ByteStringLength(bytes) : static_cast<uint32_t>(length);
  if (count == 0) return nullptr;
  return codecs::HexBytes(reinterpret_cast<const uint8_t *>(bytes), count, lineLength);
}

QUENDLE_API ByteString QCALL StringToHex(const char *text) {
  if (!text || !*text) return nullptr;
  size_t len = std::strlen(text);
  if (len > codecs::kLongestString) return nullptr;
  return codecs::HexBytes(reinterpret_cast<const uint8_t *>(text), static_cast<uint32_t>(len), 0);
}

QUENDLE_API ByteString QCALL HexToStr(const char *hex) {
  if (!hex) return nullptr;
  size_t n = std::strlen(hex);
  if (n < 2 || n % 2 != 0 || n / 2 > codecs::kLongestString) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(n / 2));
  if (!result) return nullptr;
  for (size_t i = 0; i < n / 2; ++i) result[i] = static_cast<char>(codecs::ReadHexPair(hex + 2 * i));
  return result;
}
