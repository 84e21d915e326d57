// Throughput of the text searches at 1 MiB and 64 MiB of word-like text, each
// beside a plain reference in the same run: memchr, memmem (or the standard
// library's search where the C library has no memmem), strpbrk and
// straightforward loops. Every sought text sits at the very end, so each
// search walks the whole text. Figures are MB/s (10^6 bytes per second), the
// best of several runs, and the ratio library / reference.
//
// usage: bench_text_search_bench
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quendle.h"
#include "throughput.h"
#include "text/search.h"

namespace {


// Lower-case words and spaces; "q", "z" and upper case never occur, so the
// sought texts made of them are found only where they are planted.
std::string WordText(size_t n) {
  static const char *const kWords[] = {"the", "of", "and", "to", "in", "that", "is", "was", "for", "will",
                                       "letter", "access", "offer", "needed", "success", "address", "committee"};
  std::string text;
  text.reserve(n);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  while (text.size() < n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    text += kWords[state % (sizeof kWords / sizeof kWords[0])];
    text += ' ';
  }
  text.resize(n);
  return text;
}

void Compare(const char *what, size_t bytes, const std::function<int64_t()> &ours,
             const char *referenceName, const std::function<int64_t()> &reference) {
  int64_t a = 0, b = 0;
  double mine = bench::BestMBps(bytes, ours, &a), theirs = bench::BestMBps(bytes, reference, &b);
  std::printf("  %-34s %9.0f MB/s   %-22s %9.0f MB/s   ratio %5.2f%s\n", what, mine, referenceName, theirs,
              mine / theirs, a == b ? "" : "   ANSWERS DIFFER");
}

int64_t Position(const char *base, const char *found) { return found ? found - base + 1 : 0; }

int64_t ReferenceFind(const std::string &hay, const std::string &needle) {
  return Position(hay.data(), bench::ReferenceSearch(hay.data(), hay.size(), needle.data(), needle.size()));
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The straightforward window loop: every start, compare until a mismatch.
int64_t LoopFind(const std::string &hay, const std::string &needle, bool ignoreCase, bool backwards) {
  const size_t n = hay.size(), m = needle.size();
  for (size_t w = 0; w + m <= n; ++w) {
    size_t i = backwards ? n - m - w : w;
    size_t k = 0;
    while (k < m && (ignoreCase ? Upper(hay[i + k]) == Upper(needle[k]) : hay[i + k] == needle[k])) ++k;
    if (k == m) return static_cast<int64_t>(i) + 1;
  }
  return 0;
}

void RunSize(size_t bytes) {
  std::string text = WordText(bytes);
  const std::string needle = "the committee needed zq";
  text.replace(text.size() - needle.size(), needle.size(), needle);
  std::string shouting = text;
  for (char &c : shouting) c = Upper(c);
  const char *t = text.c_str();
  std::printf("%zu MiB\n", bytes >> 20);

  Compare("InChr (last byte)", bytes, [&] { return InChr(t, 'q'); }, "memchr",
          [&] { return Position(t, static_cast<const char *>(std::memchr(t, 'q', text.size()))); });
  Compare("FindText (exact)", bytes, [&] { return text::FindText(t, needle.c_str()); },
#ifdef __GLIBC__
          "memmem",
#else
          "string_view::find",
#endif
          [&] { return ReferenceFind(text, needle); });
  Compare("InStrI", bytes, [&] { return InStrI(shouting.c_str(), needle.c_str()); }, "case-blind loop",
          [&] { return LoopFind(shouting, needle, true, false); });
  // For the searches from the end, the sought text sits at the start instead.
  std::string frontLoaded = needle + text.substr(needle.size());
  frontLoaded.replace(frontLoaded.size() - needle.size(), needle.size(), std::string(needle.size(), ' '));
  Compare("InStrRev exact (match at start)", bytes, [&] { return InStrRev(frontLoaded.c_str(), needle.c_str(), -1, 0); },
          "backward loop", [&] { return LoopFind(frontLoaded, needle, false, true); });
  Compare("InStrWildcard (\"?\" in it)", bytes, [&] { return InStrWildcard(t, "committee needed z?"); },
          "window loop", [&] { return LoopFind(text, "committee needed zq", false, false); });
  Compare("WildcardMatch (\"*zq*\")", bytes, [&] { return static_cast<int64_t>(WildcardMatch(t, "*needed zq*", 0)); },
          "memmem found",
          [&] { return static_cast<int64_t>(ReferenceFind(text, "needed zq") != 0 ? -1 : 0); });
  Compare("InStrSet", bytes, [&] { return InStrSet(t, "zQ"); }, "strpbrk",
          [&] { return Position(t, std::strpbrk(t, "zQ")); });
}

}  // namespace

int main() {
  RunSize(size_t{1} << 20);
  RunSize(size_t{64} << 20);
  return 0;
}
