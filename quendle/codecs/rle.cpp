// rle.cpp -- the run-length stream, its seven whole-buffer exports and the
// five that work it in pieces. There is one encoder and one decoder, each a
// loop over a piece with its state carried from the piece before; a whole
// buffer is simply one piece. The whole-buffer exports run that loop twice,
// once to count and once to write, so a result is allocated once at its exact
// size and the two can never disagree.
#include "codecs/rle.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "common/little_endian.h"
#include "frame/bytestring.h"
#include "platform/automation.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace codecs {
namespace {

constexpr unsigned kRegisterStart = 0xFF;
constexpr unsigned kLongestCount = 255;
// A pair whose count byte is 255 covers its second byte and 255 copies.
constexpr size_t kLongestToken = kLongestCount + 1;

struct CountingSink {
  uint64_t total = 0;
  uint64_t limit = UINT64_MAX;
  uint64_t Room() const { return limit - total; }
  void Put(unsigned char) { ++total; }
  void PutMany(const unsigned char *, size_t n) { total += n; }
  void PutFew(const unsigned char *, size_t n) { total += n; }
  void Fill(unsigned char, size_t n) { total += n; }
};

struct WritingSink {
  unsigned char *at;
  unsigned char *end;
  uint64_t Room() const { return static_cast<uint64_t>(end - at); }
  void Put(unsigned char byte) { *at++ = byte; }
  void PutMany(const unsigned char *bytes, size_t n) {
    // Stretches in text are short; a library call would cost more than them.
    if (n > 16) {
      std::memcpy(at, bytes, n);
      at += n;
      return;
    }
    while (n--) *at++ = *bytes++;
  }
  // n <= 8 bytes, with eight readable at bytes. Where the buffer has room for
  // eight, one unaligned store is cheaper than a loop of n; the bytes past n
  // are written over by what follows, or lie past the result.
  void PutFew(const unsigned char *bytes, size_t n) {
    if (end - at >= 8) {
      std::memcpy(at, bytes, 8);
      at += n;
      return;
    }
    while (n--) *at++ = *bytes++;
  }
  void Fill(unsigned char byte, size_t n) {
    std::memset(at, byte, n);
    at += n;
  }
};

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Index of the first j in [from, n) with d[j] == d[j - 1], or n. Every byte
// before it differs from its predecessor, so none of them can be the second
// byte of a pair: the encoder copies them as literals.
size_t EndOfLiterals(const unsigned char *d, size_t from, size_t n) {
  size_t j = from;
  // Eight positions at a time: a zero byte in (d[j..j+8) xor d[j-1..j+7))
  // marks a repeat somewhere in the word; the byte loop below finds it.
  while (j + 8 <= n) {
    uint64_t here, before;
    std::memcpy(&here, d + j, 8);
    std::memcpy(&before, d + j - 1, 8);
    uint64_t diff = here ^ before;
    if ((diff - kOnes) & ~diff & kHighs) break;
    j += 8;
  }
  while (j < n && d[j] != d[j - 1]) ++j;
  return j;
}

// How many of d[0..8) are literals when d[0] is one: d[0] and each byte
// after it up to the first that repeats its predecessor (d[8] is read).
size_t LiteralsAhead(const unsigned char *d) {
  uint64_t here, before;
  std::memcpy(&here, d + 1, 8);
  std::memcpy(&before, d, 8);
  uint64_t diff = here ^ before;
  // The lowest flagged byte is the first zero byte of diff (flags above a
  // zero byte may be false, never below it); byte k of a little-endian word
  // is d[k + 1] against d[k].
  uint64_t repeats = (diff - kOnes) & ~diff & kHighs;
  return repeats ? 1 + static_cast<size_t>(__builtin_ctzll(repeats)) / 8 : 8;
}

// How many of d[0..limit) equal byte before the first that does not.
size_t RunLength(const unsigned char *d, size_t limit, unsigned char byte) {
  // Most runs in text are a pair ("ll", two spaces), so the first byte is
  // looked at alone before whole words are compared.
  if (limit == 0 || d[0] != byte) return 0;
  const uint64_t pattern = kOnes * byte;
  size_t k = 1;
  while (k + 8 <= limit) {
    uint64_t word;
    std::memcpy(&word, d + k, 8);
    if (word != pattern) break;
    k += 8;
  }
  while (k < limit && d[k] == byte) ++k;
  return k;
}

// 0x80 in each byte of w that is zero, 0 in the others (exact, unlike the
// quicker test above, which may flag bytes above a zero byte).
uint64_t ZeroBytes(uint64_t w) {
  constexpr uint64_t kLows = ~kHighs;
  return ~(((w & kLows) + kLows) | w | kLows);
}

// How many bytes of a word ZeroBytes flagged.
uint64_t Flagged(uint64_t flags) { return ((flags >> 7) * kOnes) >> 56; }

// A run of 258 equal bytes or more: 257 positions in a row equal to the
// byte before them.
constexpr uint64_t kLongRunRepeats = kLongestToken + 1;

// What CountPlainStretch gathers over positions in order: how many equal the
// byte before them, how many of those start a run, and how many in a row
// (up to the last one taken) equal the byte before them.
struct PlainTally {
  uint64_t equal = 0;
  uint64_t starts = 0;
  uint64_t repeatsInARow = 0;
  // Takes `width` positions whose repeats are the bits of `same` (bit k for
  // the k-th position), sameCount of them, freshCount of which start a run.
  // False when a run reached 258 bytes.
  bool Take(uint64_t same, int width, int sameCount, int freshCount) {
    equal += static_cast<uint64_t>(sameCount);
    starts += static_cast<uint64_t>(freshCount);
    const uint64_t all = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    if (same == all) {
      repeatsInARow += static_cast<uint64_t>(width);
    } else {
      const uint64_t breaks = ~same & all;
      if (repeatsInARow + static_cast<uint64_t>(__builtin_ctzll(breaks)) >= kLongRunRepeats) return false;
      // The positions above the highest break repeat the byte before them.
      repeatsInARow = static_cast<uint64_t>(width - 1 - (63 - __builtin_clzll(breaks)));
    }
    return repeatsInARow < kLongRunRepeats;
  }
};

// One bit per byte from the flags ZeroBytes makes, lowest byte lowest.
uint64_t FlagBits(uint64_t flags) { return ((flags >> 7) * 0x0102040810204080ull) >> 56; }

#if defined(__i386__) || defined(__x86_64__)
#define QUENDLE_RLE_AVX2 1
// 32 positions at a time; returns where it stopped (at m when the stretch is
// not plain: a 0xFF byte or a long run).
__attribute__((target("avx2,popcnt"))) size_t TallyAvx2(const unsigned char *d, size_t m, size_t n, PlainTally &tally,
                                                        bool *plain) {
  const __m256i ff = _mm256_set1_epi8(static_cast<char>(0xFF));
  for (; m + 32 <= n; m += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + m));
    const __m256i one = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + m - 1));
    const __m256i two = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + m - 2));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, ff)) != 0) {
      *plain = false;
      return m;
    }
    const auto same = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, one)));
    const auto sameBefore = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(one, two)));
    if (!tally.Take(same, 32, __builtin_popcount(same), __builtin_popcount(same & ~sameBefore))) {
      *plain = false;
      return m;
    }
  }
  return m;
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  }();
  return has;
}
#endif

// The encoded length of d[0..n) for an encoder with no pair open, whose
// register holds `previous`, when no byte is 0xFF, no run reaches 258 bytes
// and the last byte differs from the one before it; false, counting
// nothing, when the bytes are not of that kind. Then every run of L equal
// bytes (the register counts as the byte before d[0], starting a run) goes
// out as its first byte, the pair's second, a count byte and the byte that
// ends it: 3 - L bytes more than it takes in. With E positions equal to the
// byte before them and R of them starting a run, that is n + 2R - E, which
// needs only comparisons of neighbouring bytes, many at a time.
bool CountPlainStretch(unsigned previous, const unsigned char *d, size_t n, uint64_t *encoded) {
  if (n < 2 || d[n - 1] == d[n - 2]) return false;
  PlainTally tally;
  bool before = false;  // d[m - 1] equals the byte before it
  auto scalar = [&](size_t m) {
    const unsigned prior = m == 0 ? previous : d[m - 1];
    const bool same = d[m] == prior;
    const bool fresh = same && !before;
    before = same;
    return d[m] != 0xFF && tally.Take(same, 1, same, fresh);
  };
  if (!scalar(0) || !scalar(1)) return false;
  size_t m = 2;
#if defined(QUENDLE_RLE_AVX2)
  if (HasAvx2()) {
    bool plain = true;
    m = TallyAvx2(d, m, n, tally, &plain);
    if (!plain) return false;
  }
#endif
  for (; m + 8 <= n; m += 8) {
    uint64_t here, one, two;
    std::memcpy(&here, d + m, 8);
    std::memcpy(&one, d + m - 1, 8);
    std::memcpy(&two, d + m - 2, 8);
    if (ZeroBytes(~here)) return false;
    const uint64_t same = ZeroBytes(here ^ one);
    const uint64_t fresh = same & ~ZeroBytes(one ^ two);
    if (!tally.Take(FlagBits(same), 8, static_cast<int>(Flagged(same)), static_cast<int>(Flagged(fresh))))
      return false;
  }
  before = d[m - 1] == d[m - 2];
  for (; m < n; ++m)
    if (!scalar(m)) return false;
  *encoded = n + 2 * tally.starts - tally.equal;
  return true;
}

template <typename Sink>
void EncodeRuns(RLEEncoderState &state, const unsigned char *d, size_t n, Sink &out) {
  RLEEncoderState s = state;
  size_t i = 0;
  for (;;) {
    if (s.pairOpen) {
      size_t taken = RunLength(d + i, std::min(n - i, kLongestToken - s.pairLength), s.pairByte);
      s.pairLength += static_cast<unsigned>(taken);
      i += taken;
      if (s.pairLength == kLongestToken) {
        out.Put(static_cast<unsigned char>(kLongestCount));
        s.previous = kRegisterStart;
        s.pairOpen = false;
      } else if (i == n) {
        break;  // the run may go on in the next piece
      } else {
        // After a count below 255 the reader takes the next byte as a literal
        // without comparing it, so the byte that ended the run follows at once.
        unsigned char ender = d[i++];
        out.Put(static_cast<unsigned char>(s.pairLength - 1));
        out.Put(ender);
        s.previous = ender;
        s.pairOpen = false;
      }
    }
    if (i == n) break;
    unsigned char byte = d[i];
    if (byte != s.previous) {
      // A literal: it and every following byte that differs from the one
      // before it go out unchanged, each becoming the register in turn.
      // Text has short stretches, taken eight bytes at a time; a stretch
      // longer than that is found and copied whole.
      size_t end = i + 1;
      if (i + 9 <= n) {
        size_t literals = LiteralsAhead(d + i);
        end = i + literals;
        if (literals == 8) {
          end = EndOfLiterals(d, end, n);
          out.PutMany(d + i, end - i);
        } else {
          out.PutFew(d + i, literals);
        }
      } else {
        out.Put(byte);
      }
      s.previous = d[end - 1];
      i = end;
      continue;
    }
    // byte repeats the register: it is the second byte of a pair.
    out.Put(byte);
    s.pairOpen = true;
    s.pairByte = byte;
    s.pairLength = 1;
    ++i;
  }
  state = s;
}

template <typename Sink>
void EndRuns(RLEEncoderState &state, Sink &out) {
  // A pair at the very end may leave out a zero count.
  if (state.pairOpen && state.pairLength >= 2) out.Put(static_cast<unsigned char>(state.pairLength - 1));
  state.pairOpen = false;
}

// Returns the encoded bytes taken in; stops early only when out is full.
template <typename Sink>
size_t DecodeRuns(RLEDecoderState &state, const unsigned char *s, size_t count, Sink &out) {
  RLEDecoderState st = state;
  size_t p = 0;
  for (;;) {
    if (st.copiesOwed) {
      auto now = static_cast<unsigned>(std::min<uint64_t>(st.copiesOwed, out.Room()));
      out.Fill(st.pairByte, now);
      st.copiesOwed -= now;
      if (st.copiesOwed) break;
    }
    if (st.countPending) {
      if (p == count) break;
      unsigned copies = s[p++];
      st.countPending = false;
      st.copiesOwed = copies;
      st.literalOnly = copies < kLongestCount;
      st.previous = kRegisterStart;
      continue;
    }
    // Whole tokens while both the count byte and room for the longest
    // expansion are there.
    while (p + 1 < count && out.Room() >= kLongestToken) {
      unsigned char byte = s[p];
      if (!st.literalOnly && byte == st.previous) {
        out.Put(byte);
        unsigned copies = s[p + 1];
        out.Fill(byte, copies);
        st.literalOnly = copies < kLongestCount;
        st.previous = kRegisterStart;
        p += 2;
      } else {
        // A literal, and after it up to seven more that each differ from the
        // byte before them, so none can be the second byte of a pair.
        size_t literals = 1;
        if (p + 9 <= count) {
          literals = LiteralsAhead(s + p);
          out.PutFew(s + p, literals);
        } else {
          out.Put(byte);
        }
        st.previous = s[p + literals - 1];
        st.literalOnly = false;
        p += literals;
      }
    }
    // One byte at the edges: the input's last byte, or an output almost full.
    if (p == count || out.Room() == 0) break;
    unsigned char byte = s[p++];
    out.Put(byte);
    if (!st.literalOnly && byte == st.previous) {
      st.countPending = true;
      st.pairByte = byte;
    } else {
      st.previous = byte;
      st.literalOnly = false;
    }
  }
  state = st;
  return p;
}

const unsigned char *Bytes(const char *p) { return reinterpret_cast<const unsigned char *>(p); }

}  // namespace

uint64_t RLEEncodePiece(RLEEncoderState &state, const unsigned char *data, size_t n, bool last, unsigned char *out) {
  if (!out) {
    // Counting follows the encoder up to the end of a pair left open, then
    // takes the plain stretch that follows at once, up to its last byte
    // that differs from the one before it, and follows the encoder again
    // for the rest (or the whole piece when the stretch is not plain).
    CountingSink counter;
    size_t done = 0;
    if (state.pairOpen) {
      done = std::min(n, RunLength(data, n, state.pairByte) + 1);
      EncodeRuns(state, data, done, counter);
    }
    size_t end = n;
    while (end > done + 1 && data[end - 1] == data[end - 2]) --end;
    uint64_t plain = 0;
    constexpr size_t kWorthCounting = 64;
    if (!state.pairOpen && end - done >= kWorthCounting &&
        CountPlainStretch(state.previous, data + done, end - done, &plain)) {
      counter.total += plain;
      state.previous = data[end - 1];
      done = end;
    }
    EncodeRuns(state, data + done, n - done, counter);
    if (last) EndRuns(state, counter);
    return counter.total;
  }
  WritingSink writer{out, out + RLEPieceRoom(n)};
  EncodeRuns(state, data, n, writer);
  if (last) EndRuns(state, writer);
  return static_cast<uint64_t>(writer.at - out);
}

uint64_t RLEEncodedLength(const unsigned char *data, size_t n) {
  RLEEncoderState state;
  return RLEEncodePiece(state, data, n, true, nullptr);
}

void RLEEncode(const unsigned char *data, size_t n, unsigned char *out, size_t capacity) {
  RLEEncoderState state;
  WritingSink writer{out, out + capacity};
  EncodeRuns(state, data, n, writer);
  EndRuns(state, writer);
}

RLEDecodeStep RLEDecodeMore(RLEDecoderState &state, const unsigned char *encoded, size_t count, unsigned char *out,
                            size_t capacity) {
  if (!out) {
    CountingSink counter;
    counter.limit = capacity;
    size_t used = DecodeRuns(state, encoded, count, counter);
    return {used, static_cast<size_t>(counter.total)};
  }
  WritingSink writer{out, out + capacity};
  size_t used = DecodeRuns(state, encoded, count, writer);
  return {used, static_cast<size_t>(writer.at - out)};
}

uint64_t RLEDecodedLength(const unsigned char *encoded, size_t count) {
  RLEDecoderState state;
  CountingSink counter;
  DecodeRuns(state, encoded, count, counter);
  return counter.total;
}

size_t RLEDecode(const unsigned char *encoded, size_t count, unsigned char *out, size_t capacity) {
  RLEDecoderState state;
  return RLEDecodeMore(state, encoded, count, out, capacity).written;
}

int32_t RLEStreamCount(const char *stream, uint32_t available) {
  if (!stream || available < kRLEHeaderSize) return 0;
  if (std::memcmp(stream, kRLEMagic, sizeof kRLEMagic) != 0) return 0;
  return static_cast<int32_t>(common::ReadLittleEndian32(stream + 4));
}

uint32_t RLEUsableCount(const char *stream, uint32_t available) {
  int32_t count = RLEStreamCount(stream, available);
  if (count < 1) return 0;
  // A count reaching past the real end means a cut or forged stream; decoding
  // what is there would hand back damaged data as if it were whole.
  if (static_cast<uint32_t>(count) > available - kRLEHeaderSize) return 0;
  return static_cast<uint32_t>(count);
}

int32_t RLEExpandedLength(const char *stream, uint32_t available) {
  uint32_t count = RLEUsableCount(stream, available);
  if (count == 0) return 0;
  uint64_t length = RLEDecodedLength(Bytes(stream) + kRLEHeaderSize, count);
  if (length > static_cast<uint64_t>(INT32_MAX)) return 0;
  return static_cast<int32_t>(length);
}

int16_t RLEExpand(const char *stream, uint32_t available, ByteString *result, int32_t *resultLength) {
  if (!result) return 0;
  if (resultLength) *resultLength = 0;
  int32_t length = RLEExpandedLength(stream, available);
  if (length < 1) return 0;
  ByteString expanded = frame::NewBinaryString(nullptr, static_cast<uint32_t>(length));
  if (!expanded) return 0;
  size_t written = RLEDecode(Bytes(stream) + kRLEHeaderSize, RLEUsableCount(stream, available),
                             reinterpret_cast<unsigned char *>(expanded), static_cast<uint32_t>(length));
  if (resultLength) *resultLength = static_cast<int32_t>(written);
  // Freed only now: the caller may have passed the stream's own variable.
  platform::FreeString(*result);
  *result = expanded;
  return -1;
}

}  // namespace codecs

using codecs::kRLEHeaderSize;

QUENDLE_API int16_t QCALL RLECompress(const char *source, ByteString *result, int32_t *resultLength) {
  // The caller's old result goes first, unless it is the very string being
  // compressed (or holds it).
  if (result && *result && !frame::PointsInto(source, *result)) {
    platform::FreeString(*result);
    *result = nullptr;
  }
  if (resultLength) *resultLength = 0;
  if (!source || !result) return 0;
  uint32_t n = frame::ByteStringLength(source);
  const auto *data = reinterpret_cast<const unsigned char *>(source);
  uint64_t total = kRLEHeaderSize + codecs::RLEEncodedLength(data, n);
  // The count field is read back as a signed 32-bit value; a longer stream
  // could never be expanded again.
  if (total > static_cast<uint64_t>(INT32_MAX)) return 0;
  ByteString stream = frame::NewBinaryString(nullptr, static_cast<uint32_t>(total));
  if (!stream) return 0;
  std::memcpy(stream, codecs::kRLEMagic, sizeof codecs::kRLEMagic);
  common::WriteLittleEndian32(stream + 4, static_cast<uint32_t>(total - kRLEHeaderSize));
  codecs::RLEEncode(data, n, reinterpret_cast<unsigned char *>(stream) + kRLEHeaderSize,
                    static_cast<size_t>(total - kRLEHeaderSize));
  if (resultLength) *resultLength = static_cast<int32_t>(total);
  *result = stream;
  return -1;
}

QUENDLE_API int16_t QCALL RLEUncompress(const char *source, ByteString *result, int32_t *resultLength) {
  return codecs::RLEExpand(source, frame::ByteStringLength(source), result, resultLength);
}

QUENDLE_API int16_t QCALL RLECompressible(const char *source) {
  uint32_t n = frame::ByteStringLength(source);
  if (!source || n == 0 || source[0] == 0) return 0;
  // Judged against the text length: data with an early zero byte is compared
  // with its short text and so is almost never found worth compressing.
  const void *firstZero = std::memchr(source, 0, n);
  uint64_t textLength = firstZero ? static_cast<uint64_t>(static_cast<const char *>(firstZero) - source) : n;
  uint64_t streamLength = kRLEHeaderSize + codecs::RLEEncodedLength(codecs::Bytes(source), n);
  return streamLength < textLength ? 1 : 0;
}

QUENDLE_API int16_t QCALL RLECompressed(const char *source) { return RLEByteCount(source) >= 1 ? -1 : 0; }

QUENDLE_API int32_t QCALL RLEByteCount(const char *source) {
  return codecs::RLEStreamCount(source, frame::ByteStringLength(source));
}

QUENDLE_API int32_t QCALL RLEUncompressedByteCount(const char *source) {
  return codecs::RLEExpandedLength(source, frame::ByteStringLength(source));
}

QUENDLE_API int32_t QCALL RLECompressedByteCount(const char *source, int32_t length) {
  if (!source) return 0;
  if (length < 1) return static_cast<int32_t>(kRLEHeaderSize);
  uint64_t total = kRLEHeaderSize + codecs::RLEEncodedLength(codecs::Bytes(source), static_cast<size_t>(length));
  // At most 1.5 bytes per input byte, so this stays below 2^32; hosts read it
  // as an unsigned size.
  return static_cast<int32_t>(static_cast<uint32_t>(total));
}

// One handle type for both directions, so that one call frees either; a
// handle fed the other direction's bytes is refused.
struct QuendleRle {
  bool decoding = false;
  bool ended = false;  // an encoder given its last piece takes no more
  codecs::RLEEncoderState encoder;
  codecs::RLEDecoderState decoder;
};

namespace {

// The most input one encoder call takes: its output, at most count +
// count / 2 + 1 bytes, must fit the 32-bit result.
constexpr int32_t kLargestEncoderFeed = (INT32_MAX - 1) / 3 * 2;
static_assert(codecs::RLEPieceRoom(kLargestEncoderFeed) <= INT32_MAX, "a piece's output fits the result");
static_assert(codecs::RLEPieceRoom(kLargestEncoderFeed + 1) > INT32_MAX, "the largest piece that does");

QuendleRle *NewRleStream(bool decoding) {
  auto *stream = new (std::nothrow) QuendleRle;
  if (stream) stream->decoding = decoding;
  return stream;
}

}  // namespace

QUENDLE_API QuendleRle *QCALL RLEEncoderStart(void) { return NewRleStream(false); }

QUENDLE_API int32_t QCALL RLEEncoderFeed(QuendleRle *stream, const char *input, int32_t count, char *output,
                                         int16_t last) {
  if (!stream || stream->decoding || stream->ended) return -1;
  if (count < 0 || count > kLargestEncoderFeed || (!input && count > 0)) return -1;
  uint64_t written = codecs::RLEEncodePiece(stream->encoder, codecs::Bytes(input), static_cast<size_t>(count), last != 0,
                                            reinterpret_cast<unsigned char *>(output));
  if (last) stream->ended = true;
  return static_cast<int32_t>(written);
}

QUENDLE_API QuendleRle *QCALL RLEDecoderStart(void) { return NewRleStream(true); }

QUENDLE_API int32_t QCALL RLEDecoderFeed(QuendleRle *stream, const char *input, int32_t count, int32_t *used,
                                         char *output, int32_t capacity) {
  if (used) *used = 0;
  if (!stream || !stream->decoding || !used) return -1;
  if (count < 0 || (!input && count > 0) || capacity < 0 || (!output && capacity > 0)) return -1;
  // Without room nothing is written, so a null output is taken as an empty one.
  codecs::RLEDecodeStep step =
      codecs::RLEDecodeMore(stream->decoder, codecs::Bytes(input), static_cast<size_t>(count),
                            reinterpret_cast<unsigned char *>(output), static_cast<size_t>(capacity));
  *used = static_cast<int32_t>(step.used);
  return static_cast<int32_t>(step.written);
}

QUENDLE_API int16_t QCALL RLEStreamEnd(QuendleRle *stream) {
  if (!stream) return 0;
  delete stream;
  return -1;
}
