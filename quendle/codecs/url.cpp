// url.cpp -- percent-encoding of URL text. Encoding keeps the letters,
// digits and URL punctuation; decoding is form decoding ("+" is a space) and
// never refuses an escape. Both measure their result in a first pass, so it
// is allocated once at its exact length.
#include <cstring>
#include <memory>
#include <new>

#include "codecs/hex.h"
#include "frame/bytestring.h"

namespace codecs {
namespace {

constexpr uint64_t kLongestResult = 0x7FFFFFF0;

// The bytes URLEncode copies unchanged: letters, digits and URL punctuation.
struct UrlSet {
  bool kept[256] = {};
  UrlSet() {
    for (int c = 0; c < 256; ++c) kept[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    for (const char *c = "$&+,/:;=?@-_.!*'()"; *c; ++c) kept[static_cast<unsigned char>(*c)] = true;
  }
};
const UrlSet kUrlSet;

// The byte an escape's two characters stand for: the value HexToInt gives
// them as a two-character text. An invalid first character (or the prefix
// "0x", which leaves no digits) gives 0, which ends the decoded text; an
// invalid second one leaves the first digit alone.
uint8_t EscapedByte(char first, char second) {
  const int high = HexDigitValue(first), low = HexDigitValue(second);
  if (high < 0 || (first == '0' && (second == 'x' || second == 'X'))) return 0;
  return static_cast<uint8_t>(low < 0 ? high : high * 16 + low);
}

// Decodes text[0..n) into out, which has room for n bytes, and gives the
// decoded length, which ends at the first zero byte decoded.
size_t DecodeUrl(const char *text, size_t n, char *out) {
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && i + 2 < n) {
      c = static_cast<char>(EscapedByte(text[i + 1], text[i + 2]));
      i += 2;
    }
    if (c == '\0') break;
    out[written++] = c;
  }
  return written;
}

}  // namespace
}  // namespace codecs

QUENDLE_API ByteString QCALL URLEncode(const char *text) {
  if (!text || !*text) return nullptr;
  const size_t n = std::strlen(text);
  uint64_t total = 0;
  for (size_t i = 0; i < n; ++i) total += codecs::kUrlSet.kept[static_cast<unsigned char>(text[i])] ? 1 : 3;
  if (total > codecs::kLongestResult) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(total));
  if (!result) return nullptr;
  char *out = result;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (codecs::kUrlSet.kept[c]) {
      *out++ = static_cast<char>(c);
    } else {
      *out++ = '%';
      codecs::WriteHexByte(out, c);
      out += 2;
    }
  }
  return result;
}

QUENDLE_API ByteString QCALL URLDecode(const char *text) {
  if (!text || !*text) return nullptr;
  const size_t n = std::strlen(text);
  if (n > codecs::kLongestResult) return nullptr;
  std::unique_ptr<char[]> scratch(new (std::nothrow) char[n]);
  if (!scratch) return nullptr;
  const size_t length = codecs::DecodeUrl(text, n, scratch.get());
  return length == 0 ? nullptr : frame::NewBinaryString(scratch.get(), static_cast<uint32_t>(length));
}
