// numeric.cpp -- rounding to decimals, floor and ceiling, remainders, shifts
// and rotations of unsigned 8-, 16- and 32-bit values, and numeric text
// packed two characters to a byte.
#include <cmath>
#include <cstring>

#include "frame/bytestring.h"

namespace dates {
namespace {

// Powers of ten up to 10^22 are exact doubles; so is their reciprocal's
// rounding, one division away. Computing them here gives the same scale on
// every runtime, whose pow functions need not agree in the last bit.
double PowerOfTen(int exponent) {
  constexpr int kLargestExact = 22;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > kLargestExact) return std::pow(10.0, exponent);
  double power = 1.0;
  for (int i = 0; i < magnitude; ++i) power *= 10.0;
  return exponent < 0 ? 1.0 / power : power;
}

// Packed numeric text: "0".."9" are 1..10, then "+", ",", "-", ".", space.
const char kPackedCharacters[] = "0123456789+,-. ";

int PackedCode(char c) {
  const char *at = c ? std::strchr(kPackedCharacters, c) : nullptr;
  return at ? static_cast<int>(at - kPackedCharacters) + 1 : 0;
}

// A code 0 in a high half (never written by BitPack) reads as "/", the
// character before "0".
char UnpackedCharacter(int code) { return code == 0 ? '/' : kPackedCharacters[code - 1]; }

template <typename Unsigned, int kWidth>
Unsigned RotateLeft(Unsigned value, uint32_t count) {
  const uint32_t k = count & (kWidth - 1);
  if (k == 0) return value;
  return static_cast<Unsigned>((value << k) | (value >> (kWidth - k)));
}

template <typename Unsigned, int kWidth>
Unsigned RotateRight(Unsigned value, uint32_t count) {
  const uint32_t k = count & (kWidth - 1);
  if (k == 0) return value;
  return static_cast<Unsigned>((value >> k) | (value << (kWidth - k)));
}

// The first n characters of text, n lowered to maximum when it is 1 or more.
size_t LimitedLength(const char *text, int32_t maximum) {
  return maximum >= 1 ? strnlen(text, static_cast<size_t>(maximum)) : std::strlen(text);
}

}  // namespace
}  // namespace dates

// ---- rounding and parts ----------------------------------------------------------

QUENDLE_API double QCALL Round(double value, int16_t decimals) {
  const double scale = dates::PowerOfTen(decimals);
  // Halves go up, toward plus infinity: -2.5 rounds to -2.
  return std::floor(value * scale + 0.5) / scale;
}

QUENDLE_API double QCALL Ceil(double value) { return std::ceil(value); }
QUENDLE_API double QCALL Floor(double value) { return std::floor(value); }

QUENDLE_API double QCALL FMod(double dividend, double divisor) {
  // The exact remainder: it keeps the dividend's sign and stays below the
  // divisor even where the quotient is too large to be held exactly.
  return std::fmod(dividend, divisor);
}

QUENDLE_API double QCALL Fraction(double value) {
  double whole;
  return std::modf(value, &whole);
}

QUENDLE_API double QCALL Integral(double value) { return std::trunc(value); }

// ---- shifts and rotations ----------------------------------------------------------

QUENDLE_API uint8_t QCALL ShlByte(uint8_t value, int32_t count) {
  return static_cast<uint8_t>(value << (static_cast<uint32_t>(count) & 7));
}
QUENDLE_API uint8_t QCALL ShrByte(uint8_t value, int32_t count) {
  return static_cast<uint8_t>(value >> (static_cast<uint32_t>(count) & 7));
}
QUENDLE_API int16_t QCALL ShlInt(int16_t value, int32_t count) {
  const uint32_t v = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(v << (static_cast<uint32_t>(count) & 15)));
}
QUENDLE_API int16_t QCALL ShrInt(int16_t value, int32_t count) {
  const uint32_t v = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(v >> (static_cast<uint32_t>(count) & 15)));
}
QUENDLE_API int32_t QCALL ShlLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) << (static_cast<uint32_t>(count) & 31));
}
QUENDLE_API int32_t QCALL ShrLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) >> (static_cast<uint32_t>(count) & 31));
}

QUENDLE_API uint8_t QCALL RotlByte(uint8_t value, int32_t count) {
  return dates::RotateLeft<uint8_t, 8>(value, static_cast<uint32_t>(count));
}
QUENDLE_API uint8_t QCALL RotrByte(uint8_t value, int32_t count) {
  return dates::RotateRight<uint8_t, 8>(value, static_cast<uint32_t>(count));
}
QUENDLE_API int16_t QCALL RotlInt(int16_t value, int32_t count) {
  return static_cast<int16_t>(dates::RotateLeft<uint16_t, 16>(static_cast<uint16_t>(value), static_cast<uint32_t>(count)));
}
QUENDLE_API int16_t QCALL RotrInt(int16_t value, int32_t count) {
  return static_cast<int16_t>(dates::RotateRight<uint16_t, 16>(static_cast<uint16_t>(value), static_cast<uint32_t>(count)));
}
QUENDLE_API int32_t QCALL RotlLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(dates::RotateLeft<uint32_t, 32>(static_cast<uint32_t>(value), static_cast<uint32_t>(count)));
}
QUENDLE_API int32_t QCALL RotrLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(dates::RotateRight<uint32_t, 32>(static_cast<uint32_t>(value), static_cast<uint32_t>(count)));
}

// ---- packed numeric text -------------------------------------------------------------

QUENDLE_API ByteString QCALL BitPack(const char *text, int32_t maximum) {
  if (!text || !*text) return nullptr;
  const size_t n = dates::LimitedLength(text, maximum);
  size_t walked = 0;
  while (walked < n && dates::PackedCode(text[walked]) != 0) ++walked;
  if (walked == 0) return nullptr;
  const size_t bytes = (walked + 1) / 2;
  ByteString packed = frame::NewBinaryString(nullptr, static_cast<uint32_t>(bytes));
  if (!packed) return nullptr;
  for (size_t i = 0; i < bytes; ++i) {
    const int high = dates::PackedCode(text[2 * i]);
    const int low = 2 * i + 1 < walked ? dates::PackedCode(text[2 * i + 1]) : 0;
    packed[i] = static_cast<char>(high << 4 | low);
  }
  return packed;
}

QUENDLE_API ByteString QCALL BitUnPack(const char *data, int32_t maximum) {
  if (!data || !*data) return nullptr;
  const size_t n = dates::LimitedLength(data, maximum);
  size_t characters = 0;
  for (size_t i = 0; i < n; ++i) characters += (static_cast<unsigned char>(data[i]) & 0x0F) ? 2 : 1;
  ByteString text = frame::NewBinaryString(nullptr, static_cast<uint32_t>(characters));
  if (!text) return nullptr;
  char *out = text;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    *out++ = dates::UnpackedCharacter(byte >> 4);
    if (byte & 0x0F) *out++ = dates::UnpackedCharacter(byte & 0x0F);
  }
  return text;
}

QUENDLE_API int32_t QCALL IsAllChar(const char *text, const char *character) {
  text = frame::TextOrEmpty(text);
  character = frame::TextOrEmpty(character);
  if (!*text) return *character ? 0 : -1;
  for (const char *c = text; *c; ++c)
    if (*c != *character) return 0;
  return -1;
}
