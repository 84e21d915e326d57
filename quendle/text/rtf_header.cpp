// rtf_header.cpp -- the leading part of a Rich Text document, from "{\rtf1"
// to the first character of body text. It is a scanner over the control
// words a header may hold, not an RTF parser: whatever it does not know
// ends the header.
#include <cstring>

#include "frame/bytestring.h"

namespace text {
namespace {

enum class SkipRule : uint8_t {
  kWord,            // the control word alone
  kWordAndValue,    // the word, then up to the next tab, backslash or space
  kPastBrace,       // to just after the next "}"
  kPastSemicolon,   // to just after the next ";" (a font's name)
};

struct HeaderWord {
  const char *word;
  SkipRule skip;
};

// Tried in order; each is compared for its own length only, so "\b" also
// takes the start of "\bin". Documents give their default language as
// "\deflang"; the misspelt "\defang" that earlier versions knew stays
// accepted beside it.
const HeaderWord kHeaderWords[] = {
    {"\\ansicpg", SkipRule::kWordAndValue}, {"\\ansi", SkipRule::kWord},
    {"\\deff", SkipRule::kWordAndValue},    {"{\\colortbl", SkipRule::kPastBrace},
    {"\\cf", SkipRule::kWordAndValue},      {"\\defang", SkipRule::kWordAndValue},
    {"\\deflang", SkipRule::kWordAndValue}, {"\\fcharset", SkipRule::kPastSemicolon},
    {"\\fonttbl", SkipRule::kWord},         {"\\fs", SkipRule::kWordAndValue},
    {"\\highlight", SkipRule::kWordAndValue}, {"\\lang", SkipRule::kWordAndValue},
    {"\\strike", SkipRule::kWordAndValue},  {"\\super", SkipRule::kWordAndValue},
    {"\\sub", SkipRule::kWordAndValue},     {"\\viewkind", SkipRule::kWordAndValue},
    {"\\uc", SkipRule::kWordAndValue},      {"\\pard", SkipRule::kWordAndValue},
    {"\\f", SkipRule::kWordAndValue},       {"\\ul", SkipRule::kWord},
    {"\\b", SkipRule::kWord},               {"\\i", SkipRule::kWord},
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Length of word when text starts with it, ignoring ASCII case; else 0. The
// text's terminator ends the comparison like any mismatch.
size_t StartsWith(const char *text, const char *word) {
  size_t i = 0;
  for (; word[i]; ++i)
    if (LowerAscii(text[i]) != LowerAscii(word[i])) return 0;
  return i;
}

class HeaderScanner {
 public:
  HeaderScanner(const char *text, size_t length) : text_(text), end_(length) {}

  // Position of the first byte that is not header, from pos on; the text's
  // length when all of it is.
  size_t Scan(size_t pos) {
    while (pos < end_) {
      size_t next = Step(pos);
      if (next == pos) break;
      pos = next;
    }
    return pos;
  }

 private:
  size_t Step(size_t pos) {
    const char *at = text_ + pos;
    for (const HeaderWord &entry : kHeaderWords) {
      size_t length = StartsWith(at, entry.word);
      if (length) return SkipFrom(pos, pos + length, entry.skip);
    }
    if (*at == '\\' && pos + 1 == end_) return pos + 1;
    if (std::strchr("{}\r\n\t ", *at)) return pos + 1;  // the terminator is never reached here
    return pos;
  }

  size_t SkipFrom(size_t start, size_t afterWord, SkipRule how) {
    switch (how) {
      case SkipRule::kWord:
        return afterWord;
      case SkipRule::kWordAndValue:
        return afterWord + std::strcspn(text_ + afterWord, "\t\\ ");
      case SkipRule::kPastBrace:
        return PastNext('}', afterWord, &noBraceFrom_);
      case SkipRule::kPastSemicolon:
        return PastNext(';', afterWord, &noSemicolonFrom_);
    }
    return start;
  }

  // Just after the next c from pos, or pos when there is none. A search
  // that failed is not repeated, so a header full of unclosed groups is
  // still read in one pass.
  size_t PastNext(char c, size_t pos, size_t *noneFrom) {
    if (pos >= *noneFrom) return pos;
    const void *found = std::memchr(text_ + pos, c, end_ - pos);
    if (!found) {
      *noneFrom = pos;
      return pos;
    }
    return static_cast<size_t>(static_cast<const char *>(found) - text_) + 1;
  }

  const char *text_;
  size_t end_;
  size_t noBraceFrom_ = static_cast<size_t>(-1);
  size_t noSemicolonFrom_ = static_cast<size_t>(-1);
};

}  // namespace
}  // namespace text

QUENDLE_API ByteString QCALL RTFGetHeader(const char *document, int32_t *length) {
  if (!length) return nullptr;
  *length = 0;
  if (!document || !*document) return nullptr;
  const char *start = document + std::strspn(document, "\t ");
  constexpr size_t kOpening = 6;  // "{\rtf1"
  if (text::StartsWith(start, "{\\rtf1") != kOpening || start[kOpening] == '\0') return nullptr;
  const size_t n = std::strlen(start);
  const size_t stop = text::HeaderScanner(start, n).Scan(kOpening);
  // A document that is all header has no place for body text: no header.
  if (stop >= n) return nullptr;
  ByteString header = frame::NewBinaryString(start, static_cast<uint32_t>(stop));
  if (header) *length = static_cast<int32_t>(stop);
  return header;
}
