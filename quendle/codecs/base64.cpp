// base64.cpp -- Base64 with the standard alphabet and "=" padding, and the
// filter that keeps only Base64-style characters. The decoder reads what
// hosts paste: it skips every other character, carries on after padding
// (so concatenated blocks decode one after another) and drops an incomplete
// last group.
#include <cstdint>
#include <cstring>

#include "frame/bytestring.h"
#include "platform/automation.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codecs {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The longest text the encoder takes: its worst-case result, line breaks
// included, stays far inside a string's reach.
constexpr size_t kLongestEncoded = 13714620;

// Value of each byte when decoding: 0..63, kPadding for "=", kIgnored for
// everything else.
constexpr unsigned char kPadding = 64;
constexpr unsigned char kIgnored = 0xFF;
// A group of four values is three bytes; each table holds a character's
// share of them, already in place (first byte lowest), or kBad when the
// character is not in the alphabet.
constexpr uint32_t kBad = 0x01000000;
struct DecodeTables {
  unsigned char value[256];
  uint32_t share[4][256];
  DecodeTables() {
    std::memset(value, kIgnored, sizeof value);
    for (auto &table : share)
      for (uint32_t &entry : table) entry = kBad;
    for (uint32_t i = 0; i < 64; ++i) {
      const auto c = static_cast<unsigned char>(kAlphabet[i]);
      value[c] = static_cast<unsigned char>(i);
      share[0][c] = i << 2;
      share[1][c] = (i >> 4) | (i & 15) << 12;
      share[2][c] = (i >> 2) << 8 | (i & 3) << 22;
      share[3][c] = i << 16;
    }
    value[static_cast<unsigned char>('=')] = kPadding;
  }
};
const DecodeTables kDecode;

// The alphabet and "-" (not "=").
bool InFilterSet(unsigned char c) { return kDecode.value[c] < kPadding || c == '-'; }

#if defined(__SSE2__)
// 0xFF for each of the 16 bytes in [lo, hi].
__m128i InRange(__m128i bytes, char lo, char hi) {
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(lo));
  return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo))), shifted);
}
__m128i Equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }
// 0xFF for each of the 16 bytes at p in the alphabet.
__m128i AlphabetBytes(const unsigned char *p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  return _mm_or_si128(_mm_or_si128(InRange(bytes, 'A', 'Z'), InRange(bytes, 'a', 'z')),
                      _mm_or_si128(InRange(bytes, '0', '9'), _mm_or_si128(Equal(bytes, '+'), Equal(bytes, '/'))));
}
unsigned Bits(__m128i flags) { return static_cast<unsigned>(_mm_movemask_epi8(flags)); }
#endif

// How many bytes of text[0..n) are in the alphabet, are "=" and are "-",
// 16 at a time where the processor has vectors.
struct CharacterCounts {
  size_t alphabet = 0, padding = 0, dashes = 0;
};
CharacterCounts CountCharacters(const unsigned char *text, size_t n) {
  CharacterCounts counts;
  size_t i = 0;
#if defined(__SSE2__)
  // Each byte of a tally counts for its column; 255 steps fill it at most,
  // then the columns are added up.
  auto total = [](__m128i tally) {
    const __m128i sums = _mm_sad_epu8(tally, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  };
  while (i + 16 <= n) {
    __m128i alphabet = _mm_setzero_si128(), padding = _mm_setzero_si128(), dashes = _mm_setzero_si128();
    for (int step = 0; step < 255 && i + 16 <= n; ++step, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
      // A flag of 0xFF is -1: subtracting it counts one.
      alphabet = _mm_sub_epi8(alphabet, AlphabetBytes(text + i));
      padding = _mm_sub_epi8(padding, Equal(bytes, '='));
      dashes = _mm_sub_epi8(dashes, Equal(bytes, '-'));
    }
    counts.alphabet += total(alphabet);
    counts.padding += total(padding);
    counts.dashes += total(dashes);
  }
#endif
  for (; i < n; ++i) {
    counts.alphabet += kDecode.value[text[i]] < kPadding;
    counts.padding += text[i] == '=';
    counts.dashes += text[i] == '-';
  }
  return counts;
}

// Decodes text[0..n) into out (or only counts when out is null); gives the
// byte count. Groups of four alphabet characters in a row, the usual case,
// are decoded straight from the tables; anything else goes a character at a
// time: skipped, or padding cutting its group short.
size_t DecodeBase64(const unsigned char *text, size_t n, unsigned char *out) {
  const auto &share = kDecode.share;
  unsigned group[4];
  int filled = 0;
  size_t written = 0, i = 0;
  while (i < n) {
    if (filled == 0) {
      for (; i + 4 <= n; i += 4) {
        const uint32_t bytes =
            share[0][text[i]] | share[1][text[i + 1]] | share[2][text[i + 2]] | share[3][text[i + 3]];
        if (bytes >= kBad) break;
        if (out) {
          out[written] = static_cast<unsigned char>(bytes);
          out[written + 1] = static_cast<unsigned char>(bytes >> 8);
          out[written + 2] = static_cast<unsigned char>(bytes >> 16);
        }
        written += 3;
      }
      if (i == n) break;
    }
    const unsigned v = kDecode.value[text[i++]];
    if (v == kIgnored) continue;
    group[filled++] = v;
    if (filled < 4) continue;
    filled = 0;
    // Padding takes part in the arithmetic as 64 and is cut off afterwards.
    const unsigned a = group[0], b = group[1], c = group[2], d = group[3];
    const unsigned char bytes[3] = {static_cast<unsigned char>((a << 2) | ((b >> 4) & 3)),
                                    static_cast<unsigned char>(((b & 15) << 4) | ((c >> 2) & 15)),
                                    static_cast<unsigned char>(((c & 3) << 6) | d)};
    const size_t keep = 3 - (d == kPadding ? 1 : 0) - (c == kPadding ? 1 : 0);
    if (out) std::memcpy(out + written, bytes, keep);
    written += keep;
  }
  return written;
}

// The byte count DecodeBase64 gives: without padding, three for every four
// characters of the alphabet.
size_t DecodedLength(const unsigned char *text, size_t n) {
  const CharacterCounts counts = CountCharacters(text, n);
  return counts.padding ? DecodeBase64(text, n, nullptr) : counts.alphabet / 4 * 3;
}

// Copies the bytes of the filter set from text[0..n) to out, in order:
// stretches of 16 that keep every byte go in one move.
void CopyFilterSet(const unsigned char *text, size_t n, unsigned char *out) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
    if (Bits(_mm_or_si128(AlphabetBytes(text + i), Equal(bytes, '-'))) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
      out += 16;
      continue;
    }
    for (size_t j = i; j < i + 16; ++j)
      if (InFilterSet(text[j])) *out++ = text[j];
  }
#endif
  for (; i < n; ++i)
    if (InFilterSet(text[i])) *out++ = text[i];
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
  const size_t length = codecs::DecodedLength(in, n);
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(length));
  if (!result && length != 0) return nullptr;
  if (result) codecs::DecodeBase64(in, n, reinterpret_cast<unsigned char *>(result));
  if (lengthOut) *lengthOut = static_cast<int32_t>(length);
  return result;
}

QUENDLE_API ByteString QCALL Base64Filter(ByteString *reference) {
  if (!reference || !*reference) return nullptr;
  const unsigned char *old = reinterpret_cast<const unsigned char *>(*reference);
  const size_t n = std::strlen(*reference);
  const codecs::CharacterCounts counts = codecs::CountCharacters(old, n);
  const size_t kept = counts.alphabet + counts.dashes;
  ByteString filtered = frame::NewBinaryString(nullptr, static_cast<uint32_t>(kept));
  if (!filtered) return nullptr;
  codecs::CopyFilterSet(old, n, reinterpret_cast<unsigned char *>(filtered));
  platform::FreeString(*reference);
  *reference = filtered;
  if (kept == 0) return nullptr;
  return frame::NewBinaryString(filtered, static_cast<uint32_t>(kept));
}
