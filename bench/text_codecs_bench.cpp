// Throughput of the URL, Base64 and Rot13 codecs at 1 MiB and 64 MiB of
// input, each beside a straightforward loop doing the same job into a buffer
// allocated once, in the same run. Figures are MB/s (10^6 input bytes per
// second), the best of several runs, and the ratio library / loop.
//
// usage: bench_text_codecs_bench
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "frame/bytestring.h"
#include "platform/automation.h"
#include "quendle.h"
#include "throughput.h"

namespace {

// Base64 symbols in value order: a symbol's offset in this array is its six-bit value, which both
// loop codecs below rely on.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Printable text with spaces and some bytes that URLs escape; no zero bytes.
std::string MixedText(size_t n) {
  // The state update is xorshift64, so the text is the same on every run. A draw of r below 70
  // gives a lowercase letter, 70–84 a space, 85–94 a digit, and 95–99 a byte from 0x80 to 0xE3.
  // None of these is zero.
  std::string text(n, ' ');
  uint64_t state = 0x2545F4914F6CDD1Dull;
  for (char &c : text) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const unsigned r = static_cast<unsigned>(state % 100);
    c = r < 70 ? static_cast<char>('a' + state % 26) : r < 85 ? ' ' : r < 95 ? static_cast<char>('0' + state % 10)
                                                                          : static_cast<char>(0x80 + state % 100);
  }
  return text;
}

// Each side's length result is kept so the line can flag a library and loop that disagree. The
// ratio is library MB/s over loop MB/s.
void Compare(const char *what, size_t bytes, const std::function<size_t()> &ours, const std::function<size_t()> &loop) {
  size_t a = 0, b = 0;
  double mine = bench::BestMBps(bytes, ours, &a), theirs = bench::BestMBps(bytes, loop, &b);
  std::printf("  %-16s %8.0f MB/s   loop %8.0f MB/s   ratio %5.2f%s\n", what, mine, theirs, mine / theirs,
              a == b ? "" : "   LENGTHS DIFFER");
}

// Runs an export and frees its result, giving the result's length.
size_t Measure(ByteString result) {
  // The length is read before the string is freed, since the freed result must not be touched.
  size_t n = frame::ByteStringLength(result);
  platform::FreeString(result);
  return n;
}

size_t LoopUrlEncode(const std::string &in, std::string &out) {
  static const char kHex[] = "0123456789ABCDEF";
  // Sized for the worst case, where every byte becomes three characters such as "%E3".
  out.resize(in.size() * 3);
  size_t o = 0;
  for (unsigned char c : in) {
    // The c check keeps strchr from matching the set's terminating zero.
    if (std::isalnum(c) || (c && std::strchr("$&+,/:;=?@-_.!*'()", c))) {
      out[o++] = static_cast<char>(c);
    } else {
      out[o++] = '%';
      out[o++] = kHex[c >> 4];
      out[o++] = kHex[c & 15];
    }
  }
  return o;
}

// OR-ing 0x20 lowercases a letter, so 'F' and 'f' both give 15.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

size_t LoopUrlDecode(const std::string &in, std::string &out) {
  out.resize(in.size());
  size_t o = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '+') c = ' ';
    else if (c == '%' && i + 2 < in.size()) {
      c = static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
      i += 2;
    }
    out[o++] = c;
  }
  return o;
}

size_t LoopBase64Encode(const std::string &in, std::string &out) {
  // Every started group of three bytes makes four symbols, so a 4-byte input needs 8.
  out.resize((in.size() + 2) / 3 * 4);
  size_t o = 0, i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out[o++] = kAlphabet[(v >> s) & 63];
  }
  // One leftover byte yields two symbols and "=="; two leftover bytes yield three symbols and one
  // "=".
  if (i < in.size()) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | (i + 1 < in.size() ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out[o++] = '=';
  }
  return o;
}

size_t LoopBase64Decode(const std::string &in, std::string &out) {
  // This allocation is the upper bound; the real length is what the function returns.
  out.resize(in.size() / 4 * 3);
  size_t o = 0;
  uint32_t v = 0;
  int have = 0, pad = 0;
  for (char c : in) {
    const char *at = c == '=' ? nullptr : std::strchr(kAlphabet, c);
    // Bytes outside the alphabet, such as line breaks, are skipped without using a symbol slot.
    if (c != '=' && (!at || !c)) continue;
    v = v << 6 | (at ? static_cast<uint32_t>(at - kAlphabet) : 0);
    pad += c == '=';
    if (++have == 4) {
      out[o++] = static_cast<char>(v >> 16);
      out[o++] = static_cast<char>(v >> 8);
      out[o++] = static_cast<char>(v);
      // Each '=' drops one of the three bytes just written. For example, "QQ==" gives v =
      // 0x400000, writes 'A' and two zero bytes, then keeps only 'A'.
      o -= pad;
      v = 0;
      have = pad = 0;
    }
  }
  return o;
}

void RunSize(size_t bytes) {
  const std::string text = MixedText(bytes);
  // The loops reuse one output string across runs, so after the first run they pay for no
  // allocation.
  std::string scratch;
  std::printf("%zu MiB\n", bytes >> 20);
  Compare("URLEncode", bytes, [&] { return Measure(URLEncode(text.c_str())); }, [&] { return LoopUrlEncode(text, scratch); });
  std::string encodedUrl;
  // The loop writes into encodedUrl and the resize trims it to the length it returns.
  encodedUrl.resize(LoopUrlEncode(text, encodedUrl));
  Compare("URLDecode", encodedUrl.size(), [&] { return Measure(URLDecode(encodedUrl.c_str())); },
          [&] { return LoopUrlDecode(encodedUrl, scratch); });
  // The encoder refuses texts above 13714620 bytes: the large run encodes that many.
  const std::string encodable = text.substr(0, 13714620);
  Compare("EncodeString64", encodable.size(), [&] { return Measure(EncodeString64(encodable.c_str(), 0)); },
          [&] { return LoopBase64Encode(encodable, scratch); });
  std::string encoded64;
  encoded64.resize(LoopBase64Encode(text, encoded64));
  Compare("DecodeString64", encoded64.size(), [&] { return Measure(DecodeString64(encoded64.c_str(), nullptr)); },
          [&] { return LoopBase64Decode(encoded64, scratch); });
  // Both sides rotate the same buffer in place on every run, so its length is unchanged. strlen is
  // enough for the library side because MixedText has no zero bytes.
  std::string rotated = text;
  Compare("Rot13", bytes, [&] { return std::strlen(Rot13(&rotated[0])); },
          [&] {
            for (char &c : rotated) {
              char l = static_cast<char>(c | 0x20);
              // l is the lowercased byte. Letters up to 'm' move forward 13, later ones back 13,
              // so 'N' becomes 'A'.
              if (l >= 'a' && l <= 'z') c = static_cast<char>(l <= 'm' ? c + 13 : c - 13);
            }
            return rotated.size();
          });
}

}  // namespace

int main() {
  RunSize(size_t{1} << 20);
  RunSize(size_t{64} << 20);
  return 0;
}
