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

namespace text {
namespace {

using Byte = unsigned char;
constexpr size_t kNone = static_cast<size_t>(-1);

// Byte folds: the exports differ in how they ignore case, and each keeps its own.
struct Exact {
  Byte operator()(Byte c) const { return c; }
};
// a to z onto A to Z, nothing else.
struct FoldToUpper {
  Byte operator()(Byte c) const { return c >= 'a' && c <= 'z' ? static_cast<Byte>(c - ('a' - 'A')) : c; }
};
// The runtime's tolower (the ASCII letters in the default locale).
struct FoldToLower {
  Byte operator()(Byte c) const { return static_cast<Byte>(std::tolower(c)); }
};

// A byte range read forwards or backwards through a fold, so one search
// serves first and last occurrences with any case rule.
template <class Fold, bool kBackwards>
struct View {
  const Byte *base;
  size_t length;
  // Forward exact searches can jump to the next candidate with memchr.
  static constexpr bool kCanScan = std::is_same_v<Fold, Exact> && !kBackwards;
  Byte operator[](size_t i) const { return Fold()(kBackwards ? base[length - 1 - i] : base[i]); }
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

// Index of the first occurrence of needle (m bytes) in hay (n bytes), kNone
// when there is none.
template <class V>
size_t TwoWaySearch(const V &hay, size_t n, const V &needle, size_t m) {
  if (m == 0) return 0;
  if (m > n) return kNone;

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
  size_t remembered = 0;
  if (periodic) {
    remembered = m - p;
  } else {
    p = std::max(ms + 1, m - ms - 1) + 1;
  }

  size_t pos = 0, known = 0;
  while (n - pos >= m) {
    if constexpr (V::kCanScan) {
      if (known == 0) {
        // Windows whose first compared byte differs shift by one: find the
        // next one where it matches in a single sweep.
        // (ms + 1 wraps to 0 when the whole needle is the right half.)
        const size_t first = ms + 1;
        const void *at = std::memchr(hay.base + pos + first, needle[first], n - m - pos + 1);
        if (!at) return kNone;
        pos = static_cast<size_t>(static_cast<const Byte *>(at) - hay.base) - first;
      }
    }
    size_t k = std::max(ms + 1, known);
    while (k < m && needle[k] == hay[pos + k]) ++k;
    if (k < m) {
      pos += k - ms;
      known = 0;
      continue;
    }
    k = ms + 1;
    while (k > known && needle[k - 1] == hay[pos + k - 1]) --k;
    if (k <= known) return pos;
    pos += p;
    known = remembered;
  }
  return kNone;
}

template <class Fold>
const char *FindFirst(const char *text, size_t n, const char *sought, size_t m) {
  using V = View<Fold, false>;
  V hay{reinterpret_cast<const Byte *>(text), n};
  V needle{reinterpret_cast<const Byte *>(sought), m};
  size_t at = TwoWaySearch(hay, n, needle, m);
  return at == kNone ? nullptr : text + at;
}

template <class Fold>
const char *FindLast(const char *text, size_t n, const char *sought, size_t m) {
  using V = View<Fold, true>;
  V hay{reinterpret_cast<const Byte *>(text), n};
  V needle{reinterpret_cast<const Byte *>(sought), m};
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

template <class Fold>
bool MatchWildcards(const char *text, const char *pattern) {
  Fold fold;
  auto same = [&fold](char p, char s) {
    return p == '?' || fold(static_cast<Byte>(p)) == fold(static_cast<Byte>(s));
  };
  const char *s = frame::TextOrEmpty(text);
  const char *p = frame::TextOrEmpty(pattern);
  while (*s && *p != '*') {
    if (!same(*p, *s)) return false;
    ++s;
    ++p;
  }
  // Only the last "*" is ever returned to: a mismatch retries it one byte
  // further along the text.
  const char *restart = nullptr, *retry = nullptr;
  while (*s) {
    if (*p == '*') {
      if (!*++p) return true;
      restart = p;
      retry = s + 1;
    } else if (*p && same(*p, *s)) {
      ++p;
      ++s;
    } else {
      s = retry++;
      p = restart;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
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
