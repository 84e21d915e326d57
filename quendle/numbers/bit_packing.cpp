// bit_packing.cpp -- numeric text packed two characters to a byte, four bits
// each, and unpacked again.
#include <cstring>

#include "frame/bytestring.h"

namespace numbers {
namespace {

// Packed numeric text: "0".."9" are 1..10, then "+", ",", "-", ".", space.
const char kPackedCharacters[] = "0123456789+,-. ";

int PackedCode(char c) {
  const char *at = c ? std::strchr(kPackedCharacters, c) : nullptr;
  return at ? static_cast<int>(at - kPackedCharacters) + 1 : 0;
}

// A code 0 in a high half (never written by BitPack) reads as "/", the
// character before "0".
char UnpackedCharacter(int code) { return code == 0 ? '/' : kPackedCharacters[code - 1]; }

// The first n characters of text, n lowered to maximum when it is 1 or more.
size_t LimitedLength(const char *text, int32_t maximum) {
  return maximum >= 1 ? strnlen(text, static_cast<size_t>(maximum)) : std::strlen(text);
}

}  // namespace
}  // namespace numbers

QUENDLE_API ByteString QCALL BitPack(const char *text, int32_t maximum) {
  if (!text || !*text) return nullptr;
  const size_t n = numbers::LimitedLength(text, maximum);
  size_t walked = 0;
  while (walked < n && numbers::PackedCode(text[walked]) != 0) ++walked;
  if (walked == 0) return nullptr;
  const size_t bytes = (walked + 1) / 2;
  ByteString packed = frame::NewBinaryString(nullptr, static_cast<uint32_t>(bytes));
  if (!packed) return nullptr;
  for (size_t i = 0; i < bytes; ++i) {
    const int high = numbers::PackedCode(text[2 * i]);
    const int low = 2 * i + 1 < walked ? numbers::PackedCode(text[2 * i + 1]) : 0;
    packed[i] = static_cast<char>(high << 4 | low);
  }
  return packed;
}

QUENDLE_API ByteString QCALL BitUnPack(const char *data, int32_t maximum) {
  if (!data || !*data) return nullptr;
  const size_t n = numbers::LimitedLength(data, maximum);
  size_t characters = 0;
  for (size_t i = 0; i < n; ++i) characters += (static_cast<unsigned char>(data[i]) & 0x0F) ? 2 : 1;
  ByteString text = frame::NewBinaryString(nullptr, static_cast<uint32_t>(characters));
  if (!text) return nullptr;
  char *out = text;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    *out++ = numbers::UnpackedCharacter(byte >> 4);
    if (byte & 0x0F) *out++ = numbers::UnpackedCharacter(byte & 0x0F);
  }
  return text;
}
