// expression.cpp -- Expression, the front end: a private copy of the caller's
// text goes through a fixed series of rewrites, each a function below, until
// it is in the narrow form Expr reads; then the bracket resolver evaluates it.
//
//   copy -> bracket order -> lower case -> &b literals -> &r literals ->
//   &h literals -> words -> protect round/pow -> spaces -> sign pairs -> brackets
//
// Every rewrite is one left-to-right pass over the working text, so the whole
// evaluation stays linear in the text's length.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "codecs/hex.h"
#include "expr/expr.h"
#include "quendle.h"
#include "text/search.h"

namespace expr {
namespace {

// The private copy being rewritten: on the heap (malloc), zero-terminated.
struct WorkingText {
  char *text = nullptr;
  size_t length = 0;
};

constexpr size_t kLongestBinaryLiteral = 32;
constexpr size_t kLongestRomanLiteral = 17;  // the sign counts
constexpr size_t kLongestHexLiteral = 8;

// Where the next exact occurrence of sought lies at or after from; the
// length of the text when there is none.
size_t FindFrom(const WorkingText &w, size_t from, const char *sought) {
  size_t soughtLength = std::strlen(sought);
  const char *found = text::FindBytes(w.text + from, w.length - from, sought, soughtLength, text::Case::kExact);
  return found ? static_cast<size_t>(found - w.text) : w.length;
}

// Replaces every occurrence of old, left to right without overlap, by a text
// no longer than old, within the text's own space.
void ReplaceAll(WorkingText *w, const char *old, const char *replacement) {
  size_t oldLength = std::strlen(old), newLength = std::strlen(replacement);
  size_t read = 0, write = 0;
  for (size_t found = FindFrom(*w, 0, old); found < w->length; found = FindFrom(*w, read, old)) {
    std::memmove(w->text + write, w->text + read, found - read);
    write += found - read;
    std::memcpy(w->text + write, replacement, newLength);
    write += newLength;
    read = found + oldLength;
  }
  std::memmove(w->text + write, w->text + read, w->length - read);
  w->length = write + (w->length - read);
  w->text[w->length] = '\0';
}

// Step 1: the private copy. A null or empty text is refused like no memory.
int16_t CopyText(const char *text, WorkingText *w) {
  if (!text || !*text) return kNoMemory;
  w->length = std::strlen(text);
  w->text = static_cast<char *>(std::malloc(w->length + 1));
  if (!w->text) return kNoMemory;
  std::memcpy(w->text, text, w->length + 1);
  return kSuccess;
}

// Step 2: a ")" before every "(", or a "(" with no ")" at all. Other
// imbalances are left to the bracket resolver and Expr.
int16_t CheckBracketOrder(const WorkingText &w) {
  const char *opening = std::strchr(w.text, '(');
  const char *closing = std::strchr(w.text, ')');
  return opening && (!closing || opening > closing) ? kBracketPlace : kSuccess;
}

// Step 3: every later search is on lower-case text with spaces for tabs.
void LowerCaseAndUntab(WorkingText *w) {
  for (size_t i = 0; i < w->length; ++i) {
    char &c = w->text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\t') c = ' ';
  }
}

// Length of the run of characters from set starting at text, counting no
// further than most.
size_t RunLength(const char *text, const char *set, size_t most) {
  size_t n = 0;
  while (n < most && text[n] && std::strchr(set, text[n])) ++n;
  return n;
}

// A literal's reader: from the characters after its prefix, the length it
// takes and its value, or an error code.
using LiteralReader = int16_t (*)(const char *digits, size_t *length, int32_t *value);

int16_t ReadBinaryLiteral(const char *digits, size_t *length, int32_t *value) {
  *length = RunLength(digits, "01", kLongestBinaryLiteral + 1);
  if (*length > kLongestBinaryLiteral) return kBinaryTooLong;
  if (*length == 0) return kSyntax;
  *value = BinToDec(digits);  // reads exactly this run: it ends at a character that is not 0 or 1
  return kSuccess;
}

int16_t ReadRomanLiteral(const char *letters, size_t *length, int32_t *value) {
  size_t sign = letters[0] == '-' ? 1 : 0;
  *length = sign + RunLength(letters + sign, "ivxlcdm", kLongestRomanLiteral + 1 - sign);
  if (*length > kLongestRomanLiteral) return kRomanTooLong;
  if (*length == 0) return kSyntax;
  char numeral[kLongestRomanLiteral + 1] = {};
  std::memcpy(numeral, letters, *length);
  *value = RomanToDecimal(numeral);
  return kSuccess;
}

int16_t ReadHexLiteral(const char *digits, size_t *length, int32_t *value) {
  *length = RunLength(digits, "0123456789abcdef", kLongestHexLiteral + 1);
  if (*length > kLongestHexLiteral) return kHexTooLong;
  if (*length == 0) return kSyntax;
  char copy[kLongestHexLiteral + 1] = {};
  std::memcpy(copy, digits, *length);
  *value = static_cast<int32_t>(codecs::HexToDword(copy));
  return kSuccess;
}

// Replaces every literal that starts with the two-character prefix by the
// decimal text of its value: written over the literal and padded with spaces
// to its length, or written whole when longer (Roman "m" is 1000), so the text
// may grow. A value text ending in "0" can form a new prefix with the
// character after the literal ("&rmr" becomes "1000r"); that one counts too,
// as it would for a search that starts again from the beginning.
int16_t ReplaceLiterals(WorkingText *w, const char prefix[2], LiteralReader read) {
  // A literal takes at least 3 characters and its value text at most 4 more.
  size_t capacity = w->length * 2 + 16;
  char *out = static_cast<char *>(std::malloc(capacity));
  if (!out) return kNoMemory;
  size_t written = 0, at = 0;
  while (at < w->length) {
    const char *digits = nullptr;
    if (written > 0 && out[written - 1] == prefix[0] && w->text[at] == prefix[1]) {
      --written;  // the prefix begins with the last character written
      digits = w->text + at + 1;
    } else if (w->text[at] == prefix[0] && w->text[at + 1] == prefix[1]) {
      digits = w->text + at + 2;
    } else {
      out[written++] = w->text[at++];
      continue;
    }
    size_t length = 0;
    int32_t value = 0;
    int16_t error = read(digits, &length, &value);
    if (error) {
      std::free(out);
      return error;
    }
    char decimal[12];
    size_t decimalLength = static_cast<size_t>(std::to_chars(decimal, decimal + sizeof decimal, value).ptr - decimal);
    size_t literalLength = 2 + length;
    std::memcpy(out + written, decimal, decimalLength);
    for (size_t i = decimalLength; i < literalLength; ++i) out[written + i] = ' ';
    written += decimalLength > literalLength ? decimalLength : literalLength;
    at = static_cast<size_t>(digits - w->text) + length;
  }
  out[written] = '\0';
  std::free(w->text);
  w->text = out;
  w->length = written;
  return kSuccess;
}

// Step 4: "&b1010" and the like.
int16_t ReplaceBinaryLiterals(WorkingText *w) { return ReplaceLiterals(w, "&b", ReadBinaryLiteral); }

// Step 5: "&rxiv", "0rxiv" and "&r-x".
int16_t ReplaceRomanLiterals(WorkingText *w) {
  ReplaceAll(w, "&r", "0r");
  return ReplaceLiterals(w, "0r", ReadRomanLiteral);
}

// Step 6: "&hff" and "0xff".
int16_t ReplaceHexLiterals(WorkingText *w) {
  ReplaceAll(w, "&h", "0x");
  return ReplaceLiterals(w, "0x", ReadHexLiteral);
}

// Step 7: words to the symbols Expr reads. The order matters where words
// share letters: " xor " and "not " go before " or " is looked for.
void RewriteWords(WorkingText *w) {
  static const char *const kWords[][2] = {
      {"true", "-1"},     {"false", "0"},    {" and ", " & "},  {" shl ", " << "}, {" shr ", " >> "},
      {" xor ", " ^ "},   {"not ", " ~ "},   {" mod ", " % "},  {" or ", " | "},   {" eq ", " == "},
      {" ne ", " != "},   {" lt ", " < "},   {" gt ", " > "},   {" ge ", " >= "},  {" le ", " <= "},
  };
  for (const auto &word : kWords) ReplaceAll(w, word[0], word[1]);
}

// Marks the characters on both sides of every occurrence of word with "?",
// occurrences taken left to right without sharing a marked character.
void MarkAroundWord(WorkingText *w, const char *word) {
  size_t wordLength = std::strlen(word);
  size_t searchFrom = 1;  // a window needs a character before the word
  while (searchFrom < w->length) {
    size_t found = FindFrom(*w, searchFrom, word);
    if (found + wordLength >= w->length) return;  // none, or nothing after it
    w->text[found - 1] = '?';
    w->text[found + wordLength] = '?';
    searchFrom = found + wordLength + 2;  // the next window starts after this one
  }
}

// Step 8: " round " and " pow " exist for Expr only as words with their
// spaces, which step 9 is about to delete; "?" holds their places.
void ProtectWordOperators(WorkingText *w) {
  MarkAroundWord(w, "round");
  MarkAroundWord(w, "pow");
}

// Step 9: every space goes, then every "?" becomes the space Expr skips.
void DeleteSpaces(WorkingText *w) {
  size_t write = 0;
  for (size_t read = 0; read < w->length; ++read) {
    char c = w->text[read];
    if (c != ' ') w->text[write++] = c == '?' ? ' ' : c;
  }
  w->length = write;
  w->text[write] = '\0';
}

// Step 10: one pass per pair, so a run of three or more signs shrinks
// without vanishing ('5---3' becomes '5-3', '5----3' becomes '5++3').
void FoldSignPairs(WorkingText *w) {
  ReplaceAll(w, "++", "+");
  ReplaceAll(w, "--", "+");
  ReplaceAll(w, "+-", "-");
  ReplaceAll(w, "-+", "-");
}

// Steps 2 to 10 in their order; the first failure ends them.
int16_t Rewrite(WorkingText *w) {
  int16_t error = CheckBracketOrder(*w);
  if (error) return error;
  LowerCaseAndUntab(w);
  if ((error = ReplaceBinaryLiterals(w)) != kSuccess) return error;
  if ((error = ReplaceRomanLiterals(w)) != kSuccess) return error;
  if ((error = ReplaceHexLiterals(w)) != kSuccess) return error;
  RewriteWords(w);
  ProtectWordOperators(w);
  DeleteSpaces(w);
  FoldSignPairs(w);
  return kSuccess;
}

}  // namespace
}  // namespace expr

QUENDLE_API double QCALL Expression(const char *text, int16_t *error) {
  if (!error) return 0.0;
  expr::WorkingText working;
  *error = expr::CopyText(text, &working);
  if (!*error) *error = expr::Rewrite(&working);
  // The resolver's value is Expr's value of the final, bracket-free text.
  double value = *error ? 0.0 : expr::ResolveBrackets(&working.text, error);
  std::free(working.text);
  return *error ? 0.0 : value;
}
