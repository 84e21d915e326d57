// search.h -- the searches other families build on: exact and case-blind
// substring search over known lengths (linear in the text, no allocation),
// the last occurrence of one byte, and the "*" / "?" wildcard matcher.
#ifndef QUENDLE_TEXT_SEARCH_H
#define QUENDLE_TEXT_SEARCH_H

#include <cstddef>
#include <cstdint>

namespace text {

// How two bytes compare: exactly, or with a to z equal to A to Z.
enum class Case : uint8_t { kExact, kIgnore };

// The first occurrence of sought[0..soughtLength) in text[0..textLength),
// null when there is none. An empty sought text is found at the start. Zero
// bytes are ordinary bytes here; callers decide where their texts end.
const char *FindBytes(const char *text, size_t textLength, const char *sought, size_t soughtLength, Case rule);

// The last occurrence lying wholly within text[0..textLength), null when
// there is none; an empty sought text is found at the end.
const char *FindLastBytes(const char *text, size_t textLength, const char *sought, size_t soughtLength,
                          Case rule);

// Every exact occurrence of a sought text in a text, left to right and not
// overlapping (each found after the end of the one before), with the search
// set up once for the whole text. A sweep many bytes at a time finds the
// places where the first and last bytes match; a text that offers too many
// such places in vain goes on with the two-way search, so the cost stays
// linear. Both texts are the caller's and must outlive the scan.
struct OccurrenceScan {
  const char *text, *sought;
  size_t textLength, soughtLength;
  // The scan's own state.
  size_t split, period, remembered;  // the two-way search's view of sought
  size_t resume;                     // where the next occurrence may start
  size_t block;                      // the first place the sweep has not looked at
  uint64_t pending;                  // places before block left to check, bit 0 for block - 64
  size_t checkedInVain;              // bytes compared at places that were no occurrence
  bool twoWay;
};
OccurrenceScan StartOccurrenceScan(const char *text, size_t textLength, const char *sought, size_t soughtLength);
// The next occurrence, null once there are no more (and for an empty sought
// text).
const char *NextOccurrence(OccurrenceScan *scan);

// 1-based position of the first exact occurrence of sought in text; 0 when
// either is null or empty, or when there is none.
int32_t FindText(const char *text, const char *sought);

// The same ignoring case (the rule of the InStrI export: an empty sought text
// is found at 1 in a text that is not empty).
int32_t FindTextIgnoringCase(const char *text, const char *sought);

// 1-based position of the last byte equal to the low 8 bits of code (0 finds
// the terminator); 0 when there is none.
int32_t FindLastByte(const char *text, int32_t code);

// The whole text matches the pattern: "*" any run (the empty one too), "?" any
// one byte, every other byte itself (ignoring the case of ASCII letters when
// asked). Null texts count as empty.
bool WildcardMatches(const char *text, const char *pattern, Case rule);

}  // namespace text

#endif
