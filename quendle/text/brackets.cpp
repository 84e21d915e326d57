// brackets.cpp -- matching brackets with nesting, the bracketed part of a
// text, and the balance of two bracket characters.
#include "text/brackets.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "frame/bytestring.h"

namespace text {
namespace {

// The closing character of an opening bracket, 0 when c opens nothing. "/"
// and "\" close themselves.
char ClosingOf(char c) {
  switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    case '/': return '/';
    case '\\': return '\\';
    default: return 0;
  }
}

// 0-based index of the bracket closing the one at index open of text[0..n),
// or -1. Only the chosen pair is counted; other kinds inside do not matter.
ptrdiff_t ClosingIndex(const char *text, size_t n, size_t open) {
  const char opening = text[open], closing = ClosingOf(opening);
  if (closing == 0) return -1;
  if (closing == opening) {
    const void *next = std::memchr(text + open + 1, closing, n - open - 1);
    return next ? static_cast<const char *>(next) - text : -1;
  }
  size_t depth = 1;
  for (size_t i = open + 1; i < n; ++i) {
    if (text[i] == opening) {
      ++depth;
    } else if (text[i] == closing && --depth == 0) {
      return static_cast<ptrdiff_t>(i);
    }
  }
  return -1;
}

// Where the part lies: start and length within text; false when there is no
// closing bracket (or no text, or no valid position).
bool LocatePart(const char *text, int32_t position, bool inner, size_t *start, size_t *length) {
  if (!text || !*text || position < 1) return false;
  const size_t n = std::strlen(text), open = static_cast<size_t>(position) - 1;
  // The opening bracket may not be the last character.
  if (open + 1 >= n) return false;
  ptrdiff_t close = ClosingIndex(text, n, open);
  if (close < 0) return false;
  *start = inner ? open + 1 : open;
  const size_t end = static_cast<size_t>(close);
  *length = inner ? end - open - 1 : end - open + 1;
  return true;
}

}  // namespace

char *CopyBracketedPart(const char *text, int32_t position, bool inner) {
  size_t start, length;
  if (!LocatePart(text, position, inner, &start, &length)) return nullptr;
  char *copy = static_cast<char *>(std::malloc(length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text + start, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace text

QUENDLE_API int32_t QCALL FindClosingBracket(const char *text, int32_t position) {
  size_t start, length;
  if (!text::LocatePart(text, position, false, &start, &length)) return 0;
  return static_cast<int32_t>(start + length);
}

QUENDLE_API ByteString QCALL BracketStr(const char *text, int32_t position, int16_t inner) {
  size_t start, length;
  if (!text::LocatePart(text, position, inner != 0, &start, &length) || length == 0) return nullptr;
  return frame::NewBinaryString(text + start, static_cast<uint32_t>(length));
}

QUENDLE_API int32_t QCALL MatchBrackets(const char *text, const char *opening, const char *closing) {
  if (!text || !opening || !closing || !*text || !*opening || !*closing) return 0;
  int32_t balance = 0;
  for (const char *c = text; *c; ++c) {
    if (*c == *opening)
      ++balance;
    else if (*c == *closing)
      --balance;
  }
  return balance;
}
