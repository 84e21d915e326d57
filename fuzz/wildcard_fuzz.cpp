// Fuzzes the wildcard matcher and the text searches against plain reference
// loops: the input is split at its first zero byte into a text and a pattern
// (or sought text), and every export must agree with the obvious answer.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "text/search.h"

namespace {

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Whole-text match by dynamic programming over (text, pattern) prefixes.
bool ReferenceMatch(const std::string &text, const std::string &pattern, bool ignoreCase) {
  const size_t n = text.size(), m = pattern.size();
  std::vector<std::vector<char>> can(n + 1, std::vector<char>(m + 1, 0));
  can[n][m] = 1;
  for (size_t i = n + 1; i-- > 0;)
    for (size_t j = m; j-- > 0;) {
      const char p = pattern[j];
      if (p == '*')
        can[i][j] = can[i][j + 1] || (i < n && can[i + 1][j]);
      else if (i < n && (p == '?' || p == text[i] || (ignoreCase && Fold(p) == Fold(text[i]))))
        can[i][j] = can[i + 1][j + 1];
    }
  return can[0][0] != 0;
}

bool SameAt(const std::string &text, size_t at, const std::string &sought, bool ignoreCase, bool questionMarks) {
  for (size_t k = 0; k < sought.size(); ++k) {
    const char a = text[at + k], b = sought[k];
    if (questionMarks && b == '?') continue;
    if (a != b && !(ignoreCase && Fold(a) == Fold(b))) return false;
  }
  return true;
}

// 1-based position of the first (or last) window of text equal to sought.
int32_t ReferenceFind(const std::string &text, const std::string &sought, bool ignoreCase, bool questionMarks,
                      bool last) {
  if (sought.size() > text.size()) return 0;
  const size_t windows = text.size() - sought.size() + 1;
  for (size_t w = 0; w < windows; ++w) {
    const size_t at = last ? windows - 1 - w : w;
    if (SameAt(text, at, sought, ignoreCase, questionMarks)) return static_cast<int32_t>(at + 1);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  // The text, then after its zero byte the pattern.
  const fuzz::InputText textInput(data, size);
  const size_t rest = textInput.length() < size ? textInput.length() + 1 : size;
  const fuzz::InputText patternInput(data + rest, size - rest);
  const std::string text(textInput.get(), textInput.length());
  const std::string pattern(patternInput.get(), patternInput.length());
  const char *t = textInput.get(), *p = patternInput.get();

  if (text.size() <= 300 && pattern.size() <= 300) {
    for (int16_t ignore : {0, 1})
      FUZZ_REQUIRE((WildcardMatch(t, p, ignore) != 0) == ReferenceMatch(text, pattern, ignore != 0));
  }
  const bool bothSet = !text.empty() && !pattern.empty();
  FUZZ_REQUIRE(InStrWildcard(t, p) == (bothSet ? ReferenceFind(text, pattern, false, true, false) : 0));
  FUZZ_REQUIRE(InStrIWildcard(t, p) == (bothSet ? ReferenceFind(text, pattern, true, true, false) : 0));
  FUZZ_REQUIRE(InStrI(t, p) ==
               (text.empty() ? 0 : pattern.empty() ? 1 : ReferenceFind(text, pattern, true, false, false)));
  FUZZ_REQUIRE(text::FindText(t, p) == (bothSet ? ReferenceFind(text, pattern, false, false, false) : 0));
  if (!text.empty() && !pattern.empty()) {
    FUZZ_REQUIRE(InStrRev(t, p, -1, 0) == ReferenceFind(text, pattern, false, false, true));
    FUZZ_REQUIRE(InStrRev(t, p, -1, 1) == ReferenceFind(text, pattern, true, false, true));
    // Only occurrences wholly within the first start characters count.
    const size_t start = static_cast<unsigned char>(pattern[0]) % (text.size() + 1);
    const std::string within = text.substr(0, start);
    FUZZ_REQUIRE(InStrRev(t, p, static_cast<int32_t>(start), 0) == ReferenceFind(within, pattern, false, false, true));
    FUZZ_REQUIRE(InStrRev(t, p, static_cast<int32_t>(start), 1) == ReferenceFind(within, pattern, true, false, true));
  }
  // The searches over known lengths, in both directions and both case rules.
  for (text::Case rule : {text::Case::kExact, text::Case::kIgnore}) {
    const bool ignore = rule == text::Case::kIgnore;
    const char *first = text::FindBytes(t, text.size(), p, pattern.size(), rule);
    const char *last = text::FindLastBytes(t, text.size(), p, pattern.size(), rule);
    const int32_t expectedFirst = pattern.empty() ? 1 : ReferenceFind(text, pattern, ignore, false, false);
    const int32_t expectedLast =
        pattern.empty() ? static_cast<int32_t>(text.size()) + 1 : ReferenceFind(text, pattern, ignore, false, true);
    FUZZ_REQUIRE((first ? first - t + 1 : 0) == expectedFirst);
    FUZZ_REQUIRE((last ? last - t + 1 : 0) == expectedLast);
  }
  return 0;
}
