// search.cpp -- text searches, wildcard matching, and whether a text is one
// character throughout. Every search works in place on the caller's text,
// allocates nothing and answers with a 1-based byte position (0 for none) or a
// Boolean.
//
// Substring searches use the two-way algorithm: linear in the text whatever
// the sought text looks like, and needing no table, so "aaa...ab" in a long
// run of "a" costs no more than any other search.
#include "text/search.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

#include "frame/bytestring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {
namespace {

using Byte = unsigned char;
constexpr size_t kNone = static_cast<size_t>(-1);

// The bytes a search accepts at one place: a and b (the same byte twice
// when only one will do).
struct EitherByte {
  Byte a, b;
  bool Has(Byte c) const { return c == a || c == b; }
};

// Byte folds: the exports differ in how they ignore case, and each keeps its
// own. Preimages gives the bytes that fold to c (the first two of them) and
// their number: the bytes a search sweeps the text for, when it can.
struct Exact {
  Byte operator()(Byte c) const { return c; }
  bool CanSweep() const { return true; }
  int Preimages(Byte c, EitherByte *out) const {
    *out = {c, c};
    return 1;
  }
};
// a to z onto A to Z, nothing else.
struct FoldToUpper {
  Byte operator()(Byte c) const { return c >= 'a' && c <= 'z' ? static_cast<Byte>(c - ('a' - 'A')) : c; }
  bool CanSweep() const { return true; }
  int Preimages(Byte c, EitherByte *out) const {
    if (c >= 'a' && c <= 'z') return 0;
    if (c < 'A' || c > 'Z') {
      *out = {c, c};
      return 1;
    }
    *out = {c, static_cast<Byte>(c + ('a' - 'A'))};
    return 2;
  }
};
// The runtime's tolower: the ASCII letters in the default locale, but the
// host may have chosen another. A long search asks it about every byte once
// and reads the answers from a table; only then does it sweep.
struct FoldToLower {
  const Byte *table = nullptr;
  Byte operator()(Byte c) const { return table ? table[c] : static_cast<Byte>(std::tolower(c)); }
  bool CanSweep() const { return table != nullptr; }
  int Preimages(Byte c, EitherByte *out) const {
    int found = 0;
    for (int x = 0; x < 256; ++x) {
      if (table[x] != c) continue;
      if (found == 0) *out = {static_cast<Byte>(x), static_cast<Byte>(x)};
      if (found == 1) out->b = static_cast<Byte>(x);
      ++found;
    }
    return found;
  }
};

// The fold a search of n bytes uses; table is room for the runtime's answers.
template <class Fold>
Fold FoldForSearch(size_t n, Byte (&table)[256]) {
  if constexpr (std::is_same_v<Fold, FoldToLower>) {
    constexpr size_t kTableFrom = 256;
    if (n < kTableFrom) return FoldToLower{};
    for (int x = 0; x < 256; ++x) table[x] = static_cast<Byte>(std::tolower(x));
    return FoldToLower{table};
  } else {
    (void)n;
    (void)table;
    return Fold{};
  }
}

// Sweeps over p[0..n) for the first or the last i at which the bytes from
// p + i on begin with a byte of want[0] (and, for a width of two, go on
// with a byte of want[1]), 64 places a step where the processor has
// vectors; null when there is none. A width of two reads p[n] too. With
// kEither false each want holds one byte (a and b the same), which spares
// half the comparisons.
#if defined(__SSE2__)
template <int kWidth, bool kEither>
class VectorTest {
 public:
  explicit VectorTest(const EitherByte (&want)[2])
      : a0_(Spread(want[0].a)), b0_(Spread(want[0].b)), a1_(Spread(want[1].a)), b1_(Spread(want[1].b)) {}
  // 0xFF for each of the 16 places from at on where the bytes begin so.
  __m128i Hits(const Byte *at) const {
    __m128i hits = Either(Load(at), a0_, b0_);
    if constexpr (kWidth == 2) hits = _mm_and_si128(hits, Either(Load(at + 1), a1_, b1_));
    return hits;
  }
  __m128i AnyOf64(const Byte *at) const {
    return _mm_or_si128(_mm_or_si128(Hits(at), Hits(at + 16)), _mm_or_si128(Hits(at + 32), Hits(at + 48)));
  }

 private:
  static __m128i Spread(Byte c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static __m128i Load(const Byte *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); }
  static __m128i Either(__m128i bytes, __m128i a, __m128i b) {
    if constexpr (kEither) return _mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b));
    return _mm_cmpeq_epi8(bytes, a);
  }
  __m128i a0_, b0_, a1_, b1_;
};
#endif

template <int kWidth>
bool StartsHere(const Byte *at, const EitherByte (&want)[2]) {
  return want[0].Has(at[0]) && (kWidth == 1 || want[1].Has(at[1]));
}

// Whether every want holds a single byte.
template <int kWidth>
bool SingleBytes(const EitherByte (&want)[2]) {
  return want[0].a == want[0].b && (kWidth == 1 || want[1].a == want[1].b);
}

template <int kWidth, bool kEither>
const Byte *FirstStart(const Byte *p, size_t n, const EitherByte (&want)[2]) {
  size_t i = 0;
#if defined(__SSE2__)
  const VectorTest<kWidth, kEither> test(want);
  for (; i + 64 <= n; i += 64)
    if (_mm_movemask_epi8(test.AnyOf64(p + i)) != 0) break;
  for (; i + 16 <= n; i += 16) {
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(test.Hits(p + i)));
    if (mask != 0) return p + i + __builtin_ctz(mask);
  }
#endif
  for (; i < n; ++i)
    if (StartsHere<kWidth>(p + i, want)) return p + i;
  return nullptr;
}

template <int kWidth, bool kEither>
const Byte *LastStart(const Byte *p, size_t n, const EitherByte (&want)[2]) {
  size_t i = n;  // places 0..i-1 are still to be looked at
#if defined(__SSE2__)
  const VectorTest<kWidth, kEither> test(want);
  for (; i >= 64; i -= 64)
    if (_mm_movemask_epi8(test.AnyOf64(p + i - 64)) != 0) break;
  for (; i >= 16; i -= 16) {
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(test.Hits(p + i - 16)));
    if (mask != 0) return p + i - 16 + (31 - __builtin_clz(mask));
  }
#endif
  while (i > 0) {
    --i;
    if (StartsHere<kWidth>(p + i, want)) return p + i;
  }
  return nullptr;
}

// FirstStart for single bytes: the C library's memchr, the fastest sweep
// there is, finds the places where the first byte matches while few of
// them fail on the second; once several have, the vector sweep goes on.
template <int kWidth>
const Byte *FirstSingleStart(const Byte *p, size_t n, const EitherByte (&want)[2]) {
  constexpr int kMissesBeforeSweeping = 8;
  for (int misses = 0; misses < kMissesBeforeSweeping; ++misses) {
    const auto *at = static_cast<const Byte *>(std::memchr(p, want[0].a, n));
    if (!at || kWidth == 1 || at[1] == want[1].a) return at;
    const size_t passed = static_cast<size_t>(at - p) + 1;
    p += passed;
    n -= passed;
  }
  return FirstStart<kWidth, false>(p, n, want);
}

// A byte range read forwards or backwards through a fold, so one search
// serves first and last occurrences with any case rule.
template <class Fold, bool kBackwards>
struct View {
  const Byte *base;
  size_t length;
  Fold fold;
  Byte operator[](size_t i) const { return fold(kBackwards ? base[length - 1 - i] : base[i]); }
  // The first index h of [from, from + count) at which the view reads a byte
  // of want[0] (and, for a width of two, a byte of want[1] at h + 1, which
  // must be inside the range read); kNone when there is none.
  template <int kWidth>
  size_t Sweep(size_t from, size_t count, const EitherByte (&want)[2]) const {
    const bool single = SingleBytes<kWidth>(want);
    if constexpr (kBackwards) {
      // The view's places h and h + 1 are the bytes at length - 1 - h and
      // the one before it, so the pair is looked for the other way round.
      const EitherByte inMemory[2] = {want[kWidth - 1], want[0]};
      const size_t start = length - (kWidth - 1) - from - count;
      const Byte *at = single ? LastStart<kWidth, false>(base + start, count, inMemory)
                              : LastStart<kWidth, true>(base + start, count, inMemory);
      return at ? length - kWidth - static_cast<size_t>(at - base) : kNone;
    } else {
      const Byte *at = single ? FirstSingleStart<kWidth>(base + from, count, want)
                              : FirstStart<kWidth, true>(base + from, count, want);
      return at ? static_cast<size_t>(at - base) : kNone;
    }
  }
};

// One half of the critical factorisation: the position just before the
// maximal suffix of x (kNone when it is all of x) under the byte order, or
// under the reversed order, and that suffix's period.
template <class V>
void MaximalSuffix(const V &x, size_t m, bool reversedOrder, size_t *before, size_t *period) {
  size_t ip = kNone, jp = 0, k = 1, p = 1;
  while (jp + k < m) {
    Byte a = x[ip + k], b = x[jp + k];
    if (a == b) {
      if (k == p) {
        jp += p;
        k = 1;
      } else {
        ++k;
      }
    } else if (reversedOrder ? a < b : a > b) {
      jp += k;
      k = 1;
      p = jp - ip;
    } else {
      ip = jp++;
      k = p = 1;
    }
  }
  *before = ip;
  *period = p;
}

// What the two-way search works out about a needle once: where its right
// half starts (split + 1, wrapping to 0), how far a full match shifts, and
// how much of the next window a shift leaves known to match.
struct Shape {
  size_t split;
  size_t period;
  size_t remembered;
};

template <class V>
Shape ShapeOf(const V &needle, size_t m) {
  size_t ms, p, msReversed, pReversed;
  MaximalSuffix(needle, m, false, &ms, &p);
  MaximalSuffix(needle, m, true, &msReversed, &pReversed);
  if (msReversed + 1 > ms + 1) {
    ms = msReversed;
    p = pReversed;
  }
  // A needle that repeats with period p lets a full match shift by p and
  // remember how much of the next window is already known to match.
  bool periodic = true;
  for (size_t i = 0; i < ms + 1 && periodic; ++i) periodic = needle[i] == needle[i + p];
  if (periodic) return {ms, p, m - p};
  return {ms, std::max(ms + 1, m - ms - 1) + 1, 0};
}

// Index of the first occurrence of needle (m bytes, at least 1) in hay
// (n bytes), kNone when there is none.
template <class V>
size_t TwoWaySearch(const V &hay, size_t n, const V &needle, size_t m, const Shape &shape) {
  if (m > n) return kNone;
  const size_t ms = shape.split;
  // (ms + 1 wraps to 0 when the whole needle is the right half.)
  const size_t first = ms + 1;
  // Windows whose first compared byte, or the byte next to it, differs from
  // the needle's are no match: one sweep for the bytes that fold to those two
  // finds the next window worth comparing.
  const size_t lead = m == 1 || first + 1 < m ? first : first - 1;
  EitherByte want[2] = {{0, 0}, {0, 0}};
  auto sweepable = [&](size_t at, EitherByte *out) {
    const int preimages = hay.fold.Preimages(needle[at], out);
    return preimages == 1 || preimages == 2;
  };
  const bool sweep =
      hay.fold.CanSweep() && sweepable(lead, &want[0]) && (m == 1 || sweepable(lead + 1, &want[1]));

  size_t pos = 0, known = 0;
  while (n - pos >= m) {
    if (sweep && known == 0) {
      const size_t count = n - m - pos + 1;
      const size_t at = m == 1 ? hay.template Sweep<1>(pos + lead, count, want)
                               : hay.template Sweep<2>(pos + lead, count, want);
      if (at == kNone) return kNone;
      pos = at - lead;
    }
    size_t k = std::max(first, known);
    while (k < m && needle[k] == hay[pos + k]) ++k;
    if (k < m) {
      pos += k - ms;
      known = 0;
      continue;
    }
    k = first;
    while (k > known && needle[k - 1] == hay[pos + k - 1]) --k;
    if (k <= known) return pos;
    pos += shape.period;
    known = shape.remembered;
  }
  return kNone;
}

template <class V>
size_t TwoWaySearch(const V &hay, size_t n, const V &needle, size_t m) {
  if (m == 0) return 0;
  if (m > n) return kNone;
  return TwoWaySearch(hay, n, needle, m, ShapeOf(needle, m));
}

template <class Fold>
const char *FindFirst(const char *text, size_t n, const char *sought, size_t m) {
  using V = View<Fold, false>;
  Byte table[256];
  const Fold fold = FoldForSearch<Fold>(n, table);
  V hay{reinterpret_cast<const Byte *>(text), n, fold};
  V needle{reinterpret_cast<const Byte *>(sought), m, fold};
  size_t at = TwoWaySearch(hay, n, needle, m);
  return at == kNone ? nullptr : text + at;
}

template <class Fold>
const char *FindLast(const char *text, size_t n, const char *sought, size_t m) {
  using V = View<Fold, true>;
  Byte table[256];
  const Fold fold = FoldForSearch<Fold>(n, table);
  V hay{reinterpret_cast<const Byte *>(text), n, fold};
  V needle{reinterpret_cast<const Byte *>(sought), m, fold};
  size_t fromEnd = TwoWaySearch(hay, n, needle, m);
  return fromEnd == kNone ? nullptr : text + (n - fromEnd - m);
}

int32_t Position(const char *text, const char *found) {
  return found ? static_cast<int32_t>(found - text + 1) : 0;
}

// Whether the pattern (with "?" for any byte) matches the window at text.
template <class Fold>
bool WindowMatches(const char *window, const char *pattern, size_t m) {
  Fold fold;
  for (size_t i = 0; i < m; ++i) {
    Byte want = static_cast<Byte>(pattern[i]);
    if (want != '?' && fold(want) != fold(static_cast<Byte>(window[i]))) return false;
  }
  return true;
}

template <class Fold>
int32_t FindWindow(const char *text, const char *pattern) {
  if (!text || !pattern || !*text || !*pattern) return 0;
  size_t n = std::strlen(text), m = std::strlen(pattern);
  if (m > n) return 0;
  // Without "?" the window search is a substring search.
  if (!std::memchr(pattern, '?', m)) return Position(text, FindFirst<Fold>(text, n, pattern, m));
  for (size_t i = 0; i + m <= n; ++i)
    if (WindowMatches<Fold>(text + i, pattern, m)) return static_cast<int32_t>(i + 1);
  return 0;
}

// The first window of hay[0..n) that the piece (m bytes, "?" for any byte)
// matches, null when there is none. In a long stretch a piece without "?" is
// left to the substring search.
template <class Fold>
const char *FindPiece(const char *hay, size_t n, const char *piece, size_t m) {
  constexpr size_t kSearchFrom = 64;
  if (m > n) return nullptr;
  if (n >= kSearchFrom && !std::memchr(piece, '?', m)) return FindFirst<Fold>(hay, n, piece, m);
  for (size_t i = 0; i + m <= n; ++i)
    if (WindowMatches<Fold>(hay + i, piece, m)) return hay + i;
  return nullptr;
}

// Whole-text matching in one pass. The text must begin with the pattern's
// piece before its first "*" and end with the piece after its last; the
// pieces between go in order, each at the first place it fits, since placing
// a piece later never helps the ones after it. That gives every answer that
// matching with backtracking to the last "*" gives, without the retries.
template <class Fold>
bool MatchWildcards(const char *text, const char *pattern) {
  Fold fold;
  const char *s = frame::TextOrEmpty(text);
  const char *p = frame::TextOrEmpty(pattern);
  for (; *p != '*'; ++p, ++s) {
    if (!*s || !*p) return !*s && !*p;
    if (*p != '?' && fold(static_cast<Byte>(*p)) != fold(static_cast<Byte>(*s))) return false;
  }
  const char *lastStar = std::strrchr(p, '*');
  const char *tail = lastStar + 1;
  const size_t tailLength = std::strlen(tail), n = std::strlen(s);
  if (tailLength > n) return false;
  const char *end = s + (n - tailLength);
  if (!WindowMatches<Fold>(end, tail, tailLength)) return false;
  for (;;) {
    while (*p == '*') ++p;
    if (p > lastStar) return true;
    const char *star = std::strchr(p, '*');
    const size_t m = static_cast<size_t>(star - p);
    const char *at = FindPiece<Fold>(s, static_cast<size_t>(end - s), p, m);
    if (!at) return false;
    s = at + m;
    p = star;
  }
}

// 1-based position of the first byte of text that is in set; 0 for none.
int32_t FirstOfSet(const char *text, const char *set) {
  if (!text || !set || !*text || !*set) return 0;
  return Position(text, std::strpbrk(text, set));
}

}  // namespace

const char *FindBytes(const char *text, size_t textLength, const char *sought, size_t soughtLength, Case rule) {
  return rule == Case::kExact ? FindFirst<Exact>(text, textLength, sought, soughtLength)
                              : FindFirst<FoldToUpper>(text, textLength, sought, soughtLength);
}

const char *FindLastBytes(const char *text, size_t textLength, const char *sought, size_t soughtLength,
                          Case rule) {
  return rule == Case::kExact ? FindLast<Exact>(text, textLength, sought, soughtLength)
                              : FindLast<FoldToUpper>(text, textLength, sought, soughtLength);
}

OccurrenceScan StartOccurrenceScan(const char *text, size_t textLength, const char *sought, size_t soughtLength) {
  OccurrenceScan scan{};
  scan.text = text;
  scan.sought = sought;
  scan.textLength = textLength;
  scan.soughtLength = soughtLength;
  if (soughtLength == 0 || soughtLength > textLength) {
    scan.resume = textLength + 1;  // nothing to find
    return scan;
  }
  const Shape shape =
      ShapeOf(View<Exact, false>{reinterpret_cast<const Byte *>(sought), soughtLength, Exact{}}, soughtLength);
  scan.split = shape.split;
  scan.period = shape.period;
  scan.remembered = shape.remembered;
#if !defined(__SSE2__)
  scan.twoWay = true;
#endif
  return scan;
}

const char *NextOccurrence(OccurrenceScan *scan) {
  const size_t n = scan->textLength, m = scan->soughtLength;
  if (scan->resume > n || n - scan->resume < m) return nullptr;
  const Byte *text = reinterpret_cast<const Byte *>(scan->text);
  const Byte *sought = reinterpret_cast<const Byte *>(scan->sought);
  auto found = [&](size_t at) {
    scan->resume = at + m;
    return scan->text + at;
  };
#if defined(__SSE2__)
  // Bytes compared in vain may reach four times the text passed, plus a little.
  constexpr size_t kVainAllowance = 1024;
  const __m128i firstByte = _mm_set1_epi8(static_cast<char>(sought[0]));
  const __m128i lastByte = _mm_set1_epi8(static_cast<char>(sought[m - 1]));
  auto candidates = [&](size_t at) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + m - 1));
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(first, firstByte), _mm_cmpeq_epi8(last, lastByte)))));
  };
  while (!scan->twoWay) {
    while (scan->pending != 0) {
      const size_t at = scan->block - 64 + static_cast<size_t>(__builtin_ctzll(scan->pending));
      scan->pending &= scan->pending - 1;
      if (at < scan->resume) continue;
      if (m <= 2 || std::memcmp(text + at + 1, sought + 1, m - 2) == 0) return found(at);
      scan->checkedInVain += m;
      if (scan->checkedInVain > 4 * at + kVainAllowance) scan->twoWay = true;
    }
    if (scan->twoWay) break;
    // The next 64 places, when the text goes on far enough for all of them.
    const size_t from = std::max(scan->block, scan->resume);
    if (from + 64 > n - m + 1) {
      scan->twoWay = true;
      break;
    }
    scan->block = from + 64;
    scan->pending = candidates(from) | candidates(from + 16) << 16 | candidates(from + 32) << 32 |
                    candidates(from + 48) << 48;
  }
#endif
  // The rest of the text (or all of it) with the two-way search.
  using V = View<Exact, false>;
  const size_t start = scan->resume, rest = n - start;
  const size_t at = TwoWaySearch(V{text + start, rest, Exact{}}, rest, V{sought, m, Exact{}}, m,
                                 Shape{scan->split, scan->period, scan->remembered});
  if (at == kNone) {
    scan->resume = n + 1;
    return nullptr;
  }
  return found(start + at);
}

int32_t FindText(const char *text, const char *sought) {
  if (!text || !sought || !*text || !*sought) return 0;
  return Position(text, FindFirst<Exact>(text, std::strlen(text), sought, std::strlen(sought)));
}

int32_t FindTextIgnoringCase(const char *text, const char *sought) {
  if (!text || !*text) return 0;
  if (!sought || !*sought) return 1;
  return Position(text, FindFirst<FoldToUpper>(text, std::strlen(text), sought, std::strlen(sought)));
}

int32_t FindLastByte(const char *text, int32_t code) {
  text = frame::TextOrEmpty(text);
  return Position(text, std::strrchr(text, code & 0xFF));
}

bool WildcardMatches(const char *text, const char *pattern, Case rule) {
  return rule == Case::kExact ? MatchWildcards<Exact>(text, pattern) : MatchWildcards<FoldToLower>(text, pattern);
}

}  // namespace text

// ---- wildcards ---------------------------------------------------------------------

QUENDLE_API int16_t QCALL WildcardMatch(const char *text, const char *pattern, int16_t ignoreCase) {
  return text::WildcardMatches(text, pattern, ignoreCase != 0 ? text::Case::kIgnore : text::Case::kExact) ? -1 : 0;
}

QUENDLE_API int32_t QCALL FileNameMatch(const char *text, const char *pattern, int32_t ignoreCase) {
  // The flag travels on as the 16-bit argument WildcardMatch takes.
  return WildcardMatch(text, pattern, static_cast<int16_t>(ignoreCase)) != 0 ? -1 : 0;
}

QUENDLE_API int32_t QCALL InStrWildcard(const char *text, const char *pattern) {
  return text::FindWindow<text::Exact>(text, pattern);
}

QUENDLE_API int32_t QCALL InStrIWildcard(const char *text, const char *pattern) {
  return text::FindWindow<text::FoldToUpper>(text, pattern);
}

// ---- plain searches ----------------------------------------------------------------

QUENDLE_API int32_t QCALL InStrI(const char *text, const char *sought) {
  return text::FindTextIgnoringCase(text, sought);
}

QUENDLE_API int32_t QCALL InStrRev(const char *text, const char *sought, int32_t start, int16_t compare) {
  if (!text || !sought) return 0;
  size_t n = std::strlen(text), m = std::strlen(sought);
  if (start == -1) start = static_cast<int32_t>(n);
  // Any other negative start names no position at all.
  if (n == 0 || start < 0) return 0;
  size_t limit = static_cast<size_t>(start);
  if (m == 0) return limit <= n ? start : 0;
  if (limit < m) return 0;
  const size_t within = std::min(limit, n);
  const char *found = nullptr;
  if (compare == 0)
    found = text::FindLast<text::Exact>(text, within, sought, m);
  else if (compare == 1)
    found = text::FindLast<text::FoldToLower>(text, within, sought, m);
  return text::Position(text, found);
}

QUENDLE_API int32_t QCALL InChr(const char *text, int16_t code) {
  text = frame::TextOrEmpty(text);
  return text::Position(text, std::strchr(text, code & 0xFF));
}

QUENDLE_API int32_t QCALL InChrRev(const char *text, int16_t code) { return text::FindLastByte(text, code); }

QUENDLE_API int32_t QCALL InStrSet(const char *text, const char *set) { return text::FirstOfSet(text, set); }

QUENDLE_API int32_t QCALL InStrSetBool(const char *text, const char *set) {
  return text::FirstOfSet(text, set) != 0 ? -1 : 0;
}

QUENDLE_API int32_t QCALL StrCSpan(const char *text, const char *set) { return text::FirstOfSet(text, set); }

QUENDLE_API int32_t QCALL IsAllChar(const char *text, const char *character) {
  text = frame::TextOrEmpty(text);
  character = frame::TextOrEmpty(character);
  if (!*text) return *character ? 0 : -1;
  for (const char *c = text; *c; ++c)
    if (*c != *character) return 0;
  return -1;
}
