// base64.cpp -- Base64 with the standard alphabet and "=" padding, and the
// filter that keeps only Base64-style characters. The decoder reads what
// hosts paste: it skips every other character, carries on after padding
// (so concatenated blocks decode one after another) and drops an incomplete
// last group.
#include <cstring>

#include "frame/bytestring.h"
#include "platform/automation.h"

namespace codecs {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPadding = 64;
constexpr int kIgnored = -1;
// The longest text the encoder takes: its worst-case result, line breaks
// included, stays far inside a string's reach.
constexpr size_t kLongestEncoded = 13714620;

// Value of each byte when decoding: 0..63, kPadding for "=", else kIgnored.
struct DecodeTable {
  signed char value[256];
  DecodeTable() {
    std::memset(value, kIgnored, sizeof value);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    value[static_cast<unsigned char>('=')] = kPadding;
  }
};
const DecodeTable kDecode;

// The alphabet and "-" (not "=").
bool InFilterSet(unsigned char c) {
  const int v = kDecode.value[c];
  return (v >= 0 && v < kPadding) || c == '-';
}

// Decodes into out (or only counts when out is null); gives the byte count.
size_t DecodeBase64(const unsigned char *text, size_t n, unsigned char *out) {
  int group[4];
  int filled = 0;
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) {
    const int v = kDecode.value[text[i]];
    if (v == kIgnored) continue;
    group[filled++] = v;
    if (filled < 4) continue;
    filled = 0;
    const int a = group[0], b = group[1], c = group[2], d = group[3];
    // Padding takes part in the arithmetic as 64 and is cut off afterwards.
    const unsigned char bytes[3] = {static_cast<unsigned char>((a << 2) | ((b >> 4) & 3)),
                                    static_cast<unsigned char>(((b & 15) << 4) | ((c >> 2) & 15)),
                                    static_cast<unsigned char>(((c & 3) << 6) | d)};
    const size_t keep = 3 - (d == kPadding ? 1 : 0) - (c == kPadding ? 1 : 0);
    if (out) std::memcpy(out + written, bytes, keep);
    written += keep;
  }
  return written;
}

}  // namespace
}  // namespace codecs

QUENDLE_API ByteString QCALL EncodeString64(const char *text, int32_t lineLength) {
  if (!text || !*text) return nullptr;
  const size_t n = strnlen(text, codecs::kLongestEncoded + 1);
  if (n > codecs::kLongestEncoded) return nullptr;
  const size_t width = lineLength >= 4 ? static_cast<size_t>(lineLength) / 4 * 4 : 0;
  const size_t groups = n / 3, rest = n % 3;
  // Breaks follow full groups only, never the padded last one.
  const size_t breaks = width ? groups * 4 / width : 0;
  const size_t total = groups * 4 + (rest ? 4 : 0) + 2 * breaks;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(total));
  if (!result) return nullptr;
  const unsigned char *in = reinterpret_cast<const unsigned char *>(text);
  char *out = result;
  size_t characters = 0;
  for (size_t g = 0; g < groups; ++g, in += 3) {
    const uint32_t bits = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
    for (int shift = 18; shift >= 0; shift -= 6) *out++ = codecs::kAlphabet[(bits >> shift) & 63];
    characters += 4;
    if (width && characters % width == 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  if (rest) {
    const uint32_t bits = (uint32_t{in[0]} << 16) | (rest == 2 ? uint32_t{in[1]} << 8 : 0);
    *out++ = codecs::kAlphabet[(bits >> 18) & 63];
    *out++ = codecs::kAlphabet[(bits >> 12) & 63];
    *out++ = rest == 2 ? codecs::kAlphabet[(bits >> 6) & 63] : '=';
    *out++ = '=';
  }
  return result;
}

QUENDLE_API ByteString QCALL DecodeString64(const char *text, int32_t *lengthOut) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  if (n < 4) return nullptr;
  const unsigned char *in = reinterpret_cast<const unsigned char *>(text);
  const size_t length = codecs::DecodeBase64(in, n, nullptr);
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(length));
  if (!result && length != 0) return nullptr;
  if (result) codecs::DecodeBase64(in, n, reinterpret_cast<unsigned char *>(result));
  if (lengthOut) *lengthOut = static_cast<int32_t>(length);
  return result;
}

QUENDLE_API ByteString QCALL Base64Filter(ByteString *reference) {
  if (!reference || !*reference) return nullptr;
  const unsigned char *old = reinterpret_cast<const unsigned char *>(*reference);
  size_t kept = 0;
  for (const unsigned char *c = old; *c; ++c) kept += codecs::InFilterSet(*c) ? 1 : 0;
  ByteString filtered = frame::NewBinaryString(nullptr, static_cast<uint32_t>(kept));
  if (!filtered) return nullptr;
  char *out = filtered;
  for (const unsigned char *c = old; *c; ++c)
    if (codecs::InFilterSet(*c)) *out++ = static_cast<char>(*c);
  platform::FreeString(*reference);
  *reference = filtered;
  if (kept == 0) return nullptr;
  return frame::NewBinaryString(filtered, static_cast<uint32_t>(kept));
}
