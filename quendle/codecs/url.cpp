// url.cpp -- percent-encoding of URL text. Encoding keeps the letters,
// digits and URL punctuation; decoding is form decoding ("+" is a space) and
// never refuses an escape. Both measure their result in a first pass, so it
// is allocated once at its exact length.
#include <cstring>

#include "codecs/hex.h"
#include "frame/bytestring.h"

namespace codecs {
namespace {

constexpr uint64_t kLongestResult = 0x7FFFFFF0;

bool KeptInUrl(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("$&+,/:;=?@-_.!*'()", c) != nullptr;
}

// Decodes text[0..n) into out (or only counts when out is null) and gives
// the decoded length, which ends at the first zero byte decoded.
size_t DecodeUrl(const char *text, size_t n, char *out) {
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && i + 2 < n) {
      // The escape's two characters are read as HexToInt reads a
      // two-character text: an invalid first one gives 0, which ends the text.
      const char pair[3] = {text[i + 1], text[i + 2], '\0'};
      c = static_cast<char>(HexToInt(pair));
      i += 2;
    }
    if (c == '\0') break;
    if (out) out[written] = c;
    ++written;
  }
  return written;
}

}  // namespace
}  // namespace codecs

QUENDLE_API ByteString QCALL URLEncode(const char *text) {
  if (!text || !*text) return nullptr;
  const size_t n = std::strlen(text);
  uint64_t total = 0;
  for (size_t i = 0; i < n; ++i) total += codecs::KeptInUrl(static_cast<unsigned char>(text[i])) ? 1 : 3;
  if (total > codecs::kLongestResult) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(total));
  if (!result) return nullptr;
  char *out = result;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (codecs::KeptInUrl(c)) {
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
  const size_t length = codecs::DecodeUrl(text, n, nullptr);
  if (length == 0 || length > codecs::kLongestResult) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(length));
  if (result) codecs::DecodeUrl(text, n, result);
  return result;
}
