// hex.cpp -- numbers and bytes to and from hexadecimal text. The readers take
// text from hosts and files as it comes: they stop at the terminator and never
// look past it.
#include "codecs/hex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/bytestring.h"
#include "platform/automation.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Each byte's digit value in the high and in the low half of a byte, or
// kNotDigit: a pair of digits is the two looked up and joined.
constexpr uint16_t kNotDigit = 0x100;
struct PairTables {
  uint16_t high[256], low[256];
  PairTables() {
    for (int c = 0; c < 256; ++c) {
      const int digit = HexDigitValue(static_cast<char>(c));
      high[c] = digit < 0 ? kNotDigit : static_cast<uint16_t>(digit << 4);
      low[c] = digit < 0 ? kNotDigit : static_cast<uint16_t>(digit);
    }
  }
};
const PairTables kPairs;

#if defined(__SSE2__)
// 0xFF for each of the 16 bytes in [lo, hi].
__m128i InRange(__m128i bytes, char lo, char hi) {
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(lo));
  return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo))), shifted);
}

// Decodes the 16 characters at in into 8 bytes at out when every one is a
// hexadecimal digit; false, writing nothing, otherwise.
bool DecodeSixteenDigits(const unsigned char *in, unsigned char *out) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
  const __m128i lower = _mm_or_si128(text, _mm_set1_epi8(0x20));  // digits have that bit already
  const __m128i letters = InRange(lower, 'a', 'f');
  if (_mm_movemask_epi8(_mm_or_si128(InRange(text, '0', '9'), letters)) != 0xFFFF) return false;
  // "0" is 0 and "a" is 10: letters take 0x27 more off than digits.
  const __m128i values =
      _mm_sub_epi8(_mm_sub_epi8(lower, _mm_set1_epi8('0')), _mm_and_si128(letters, _mm_set1_epi8(0x27)));
  // Each 16-bit lane holds a pair, its first digit in the low byte.
  const __m128i high = _mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4);
  const __m128i bytes = _mm_or_si128(high, _mm_srli_epi16(values, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(bytes, bytes));
  return true;
}
#endif

// Decodes pairs hex pairs into out a pair at a time: two digits from the
// tables, anything else by the two-character reader's rules.
void DecodePairsOneByOne(const unsigned char *hex, size_t pairs, unsigned char *out) {
  for (size_t i = 0; i < pairs; ++i) {
    const unsigned value = kPairs.high[hex[2 * i]] | kPairs.low[hex[2 * i + 1]];
    out[i] = value < kNotDigit ? static_cast<unsigned char>(value)
                               : ReadHexPair(reinterpret_cast<const char *>(hex + 2 * i));
  }
}

// Decodes pairs hex pairs into out, sixteen digits a step where the
// processor has vectors; a step with any other character goes pair by pair.
void DecodeHexPairs(const unsigned char *hex, size_t pairs, unsigned char *out) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= pairs; i += 8)
    if (!DecodeSixteenDigits(hex + 2 * i, out + i)) DecodePairsOneByOne(hex + 2 * i, 8, out + i);
#endif
  DecodePairsOneByOne(hex + 2 * i, pairs - i, out + i);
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

// Writes the two digits of each of count bytes, sixteen bytes a step where
// the processor has vectors.
void WriteHexRun(char *out, const uint8_t *bytes, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(in, 4), nibble), low = _mm_and_si128(in, nibble);
    // A digit is "0" plus its value, and 7 more from 10 on ("A" follows "9" + 8).
    auto digits = [](__m128i values) {
      const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(9)), _mm_set1_epi8(7));
      return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')), letters);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i), digits(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i + 16), digits(_mm_unpackhi_epi8(high, low)));
  }
#endif
  for (; i < count; ++i) WriteHexByte(out + 2 * i, bytes[i]);
}

ByteString HexBytes(const uint8_t *bytes, uint32_t length, int32_t lineLength) {
  uint64_t breaks = lineLength >= 1 ? (uint64_t{length} - 1) / static_cast<uint32_t>(lineLength) : 0;
  uint64_t total = uint64_t{length} * 2 + breaks * 2;
  if (total > kLongestString) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(total));
  if (!result) return nullptr;
  // Lines of lineLength bytes (one line without breaks), "\r\n" between them.
  const uint32_t perLine = lineLength >= 1 ? static_cast<uint32_t>(lineLength) : length;
  char *out = result;
  for (uint32_t done = 0; done < length; done += perLine) {
    if (done != 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
    const uint32_t count = std::min(perLine, length - done);
    WriteHexRun(out, bytes + done, count);
    out += 2 * size_t{count};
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
  codecs::DecodeHexPairs(reinterpret_cast<const unsigned char *>(hex), n / 2, reinterpret_cast<unsigned char *>(result));
  return result;
}
