// split.cpp -- cutting texts into pieces: the shared tokenisers and list
// splitter, and the exports that hand pieces back as string arrays (Tokenise,
// StrSplit, CSVSplit, WordList) or count them (WordCount).
//
// Every array export makes a counting pass and a filling pass over the same
// rules, so the array is allocated once at its final size and the two passes
// cannot disagree.
#include "text/split.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/string_array.h"
#include "quendle.h"
#include "text/search.h"

namespace text {
namespace {

constexpr size_t kListInputLimit = 1024;

// The tokeniser's continuation: where the next call without a text goes on.
char *g_stritokNext = nullptr;

// Only the ASCII letters fold, as the standard library's tolower does in the
// default locale.
inline unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

void Insert(ByteSet &set, unsigned char byte) { set.bits[byte >> 5] |= 1u << (byte & 31); }

ByteSet MakeFoldedByteSet(const char *bytes) {
  ByteSet set{};
  for (const char *p = bytes; *p; ++p) Insert(set, FoldAscii(static_cast<unsigned char>(*p)));
  return set;
}

// stritok with its delimiter set already folded; null delimiters means no set.
char *StritokWithSet(char *text, const ByteSet *folded) {
  if (text) g_stritokNext = text;
  char *p = g_stritokNext;
  if (!p || !folded || !*p) {
    if (text || !p) return nullptr;
    g_stritokNext = nullptr;
    return p;  // the empty last token after a final delimiter
  }
  for (char *scan = p; *scan; ++scan) {
    if (Contains(*folded, FoldAscii(static_cast<unsigned char>(*scan)))) {
      *scan = '\0';
      g_stritokNext = scan + 1;
      return p;
    }
  }
  // No delimiter before the end: a first call yields nothing and keeps the
  // continuation at the text; a later call yields the last token.
  if (text) return nullptr;
  g_stritokNext = nullptr;
  return p;
}

}  // namespace

ByteSet MakeByteSet(const char *bytes) {
  ByteSet set{};
  if (bytes)
    for (const char *p = bytes; *p; ++p) Insert(set, static_cast<unsigned char>(*p));
  return set;
}

char *NextStrtokToken(char **cursor, const ByteSet &delimiters) {
  char *p = *cursor;
  if (!p) return nullptr;
  while (*p && Contains(delimiters, static_cast<unsigned char>(*p))) ++p;
  if (!*p) {
    *cursor = nullptr;
    return nullptr;
  }
  char *start = p;
  while (*p && !Contains(delimiters, static_cast<unsigned char>(*p))) ++p;
  if (*p) {
    *p = '\0';
    *cursor = p + 1;
  } else {
    *cursor = nullptr;
  }
  return start;
}

char *stritok(char *text, const char *delimiters) {
  if (!delimiters) return StritokWithSet(text, nullptr);
  ByteSet folded = MakeFoldedByteSet(delimiters);
  return StritokWithSet(text, &folded);
}

void ResetStritok() { g_stritokNext = nullptr; }

int32_t SplitToList(const char *text, char ***list, const char *delimiters) {
  if (!list) return 0;
  *list = nullptr;
  char scratch[kListInputLimit + 1];
  size_t len = text ? strnlen(text, kListInputLimit) : 0;
  std::memcpy(scratch, text ? text : "", len);
  scratch[len] = '\0';
  ByteSet set = MakeByteSet(delimiters);

  // The tokens stay in the scratch copy, each ended by a zero byte; the
  // first pass only counts them.
  int32_t count = 0;
  char *cursor = scratch;
  while (NextStrtokToken(&cursor, set)) ++count;
  if (count == 0) return 0;
  auto **pieces = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  if (!pieces) return count;

  std::memcpy(scratch, text, len);
  scratch[len] = '\0';
  cursor = scratch;
  for (int32_t i = 0; i < count; ++i) {
    const char *token = NextStrtokToken(&cursor, set);
    size_t size = std::strlen(token) + 1;
    pieces[i] = static_cast<char *>(std::malloc(size));
    if (!pieces[i]) {
      // A list missing a piece would be read as a shorter command line.
      FreeList(&pieces, i);
      return 0;
    }
    std::memcpy(pieces[i], token, size);
  }
  *list = pieces;
  return count;
}

void FreeList(char ***list, int32_t n) {
  if (!list || !*list) return;
  for (int32_t i = 0; i < n; ++i) std::free((*list)[i]);
  std::free(*list);
  *list = nullptr;
}

}  // namespace text

namespace {

using text::ByteSet;
using text::Contains;

// A private, writable copy of a text; null when memory runs out.
char *CopyText(const char *text, size_t len) {
  auto *copy = static_cast<char *>(std::malloc(len + 1));
  if (copy) std::memcpy(copy, text, len + 1);
  return copy;
}

// Runs one tokeniser over a fresh copy of text, calling store(index, token)
// for every token; returns the number of tokens.
template <typename Store>
uint32_t TokenisePass(char *copy, const char *text, size_t len, const char *delimiters, bool caseInsensitive,
                      Store store) {
  std::memcpy(copy, text, len + 1);
  uint32_t count = 0;
  if (caseInsensitive) {
    for (char *token = text::stritok(copy, delimiters); token; token = text::stritok(nullptr, delimiters))
      store(count++, token);
    // The continuation would otherwise point into the copy, which is freed.
    text::ResetStritok();
  } else {
    ByteSet set = text::MakeByteSet(delimiters);
    char *cursor = copy;
    while (char *token = text::NextStrtokToken(&cursor, set)) store(count++, token);
  }
  return count;
}

void StoreText(QSafeArray *array, uint32_t slot, const char *text) {
  frame::StoreAnsiElement(array, slot, text, static_cast<uint32_t>(std::strlen(text)));
}

// The spans of a CSV text: maximal runs of bytes other than the separator,
// as strtok cuts them, each cleaned of surrounding tabs and spaces and then of
// one leading and one trailing double quote.
template <typename Visit>
uint32_t CsvFields(const char *text, char separator, Visit visit) {
  uint32_t count = 0;
  const char *p = text;
  for (;;) {
    while (*p == separator) ++p;
    if (!*p) return count;
    const char *start = p;
    while (*p && *p != separator) ++p;
    const char *end = p;
    while (start < end && (*start == ' ' || *start == '\t')) ++start;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (start < end && *start == '"') ++start;
    if (end > start && end[-1] == '"') --end;
    visit(count++, start, static_cast<uint32_t>(end - start));
  }
}

inline bool IsWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Words: a letter or digit, then letters, digits and hyphens that sit
// directly before a letter or digit.
template <typename Visit>
uint32_t ScanWords(const char *text, Visit visit) {
  uint32_t count = 0;
  auto at = [](const char *p) { return static_cast<unsigned char>(*p); };
  const char *p = text;
  for (;;) {
    while (*p && !IsWordByte(at(p))) ++p;
    if (!*p) return count;
    const char *start = p;
    while (IsWordByte(at(p)) || (*p == '-' && IsWordByte(at(p + 1)))) ++p;
    visit(count++, start, static_cast<uint32_t>(p - start));
  }
}

}  // namespace

QUENDLE_API QVariant *QCALL Tokenise(QVariant *result, const char *text, const char *delimiters, int32_t base,
                                     int16_t mode) {
  if (!result) return nullptr;
  frame::ReturnStringArray(result, nullptr);
  if (!text || !*text) return result;
  if (!delimiters || !*delimiters) delimiters = " ";
  size_t len = std::strlen(text);
  char *copy = CopyText(text, len);
  if (!copy) return result;
  bool caseInsensitive = mode != 0;
  uint32_t count = TokenisePass(copy, text, len, delimiters, caseInsensitive, [](uint32_t, char *) {});
  QSafeArray *array = frame::NewStringArray(base, count ? count : 1);
  if (array)
    TokenisePass(copy, text, len, delimiters, caseInsensitive,
                 [array](uint32_t i, char *token) { StoreText(array, i, token); });
  std::free(copy);
  return frame::ReturnStringArray(result, array);
}

QUENDLE_API QVariant *QCALL StrSplit(QVariant *result, const char *text, const char *separator, int32_t base,
                                     int16_t ignoreCase) {
  if (!result) return nullptr;
  frame::ReturnStringArray(result, nullptr);
  if (!text || !*text) return result;
  if (separator && !*separator) separator = " ";
  size_t separatorLength = separator ? std::strlen(separator) : 0;

  // Occurrences do not overlap: each search resumes right after the last one.
  size_t len = std::strlen(text);
  text::Case rule = ignoreCase ? text::Case::kIgnore : text::Case::kExact;
  const char *end = text + len;
  auto next = [&](const char *from) {
    return separator ? text::FindBytes(from, static_cast<size_t>(end - from), separator, separatorLength, rule)
                     : nullptr;
  };
  uint32_t occurrences = 0;
  for (const char *at = next(text); at; at = next(at + separatorLength)) ++occurrences;
  QSafeArray *array = frame::NewStringArray(base, occurrences + 1);
  if (!array) return result;
  const char *fieldStart = text;
  uint32_t slot = 0;
  for (const char *at = next(text); at; at = next(fieldStart)) {
    frame::StoreAnsiElement(array, slot++, fieldStart, static_cast<uint32_t>(at - fieldStart));
    fieldStart = at + separatorLength;
  }
  StoreText(array, slot, fieldStart);
  return frame::ReturnStringArray(result, array);
}

QUENDLE_API QVariant *QCALL CSVSplit(QVariant *result, const char *text, int32_t base, uint8_t separator) {
  if (!result) return nullptr;
  frame::ReturnStringArray(result, nullptr);
  if (!text || !*text) return result;
  char cut = separator ? static_cast<char>(separator) : ',';
  uint32_t count = CsvFields(text, cut, [](uint32_t, const char *, uint32_t) {});
  if (count == 0) return result;
  QSafeArray *array = frame::NewStringArray(base, count);
  if (!array) return result;
  CsvFields(text, cut, [array](uint32_t i, const char *field, uint32_t len) {
    frame::StoreAnsiElement(array, i, field, len);
  });
  return frame::ReturnStringArray(result, array);
}

QUENDLE_API int32_t QCALL WordCount(const char *text) {
  if (!text) return 0;
  return static_cast<int32_t>(ScanWords(text, [](uint32_t, const char *, uint32_t) {}));
}

QUENDLE_API QVariant *QCALL WordList(QVariant *result, const char *text, int16_t base) {
  if (!result) return nullptr;
  frame::ReturnStringArray(result, nullptr);
  if (!text) return result;
  uint32_t count = ScanWords(text, [](uint32_t, const char *, uint32_t) {});
  if (count == 0) return result;
  QSafeArray *array = frame::NewStringArray(base, count);
  if (!array) return result;
  ScanWords(text, [array](uint32_t i, const char *word, uint32_t len) { frame::StoreAnsiElement(array, i, word, len); });
  return frame::ReturnStringArray(result, array);
}

namespace {

// Writes one console line made by snprintf, formatted at its own length.
template <typename... Args>
int32_t WriteFormattedLine(const char *format, Args... args) {
  int needed = std::snprintf(nullptr, 0, format, args...);
  if (needed < 0) return 0;
  auto *line = static_cast<char *>(std::malloc(static_cast<size_t>(needed) + 1));
  if (!line) return 0;
  std::snprintf(line, static_cast<size_t>(needed) + 1, format, args...);
  int32_t written = WriteLn(line);
  std::free(line);
  return written;
}

const char *Shown(const char *text) { return text ? text : "(null)"; }

constexpr int kMostTokensShown = 500;

}  // namespace

QUENDLE_API int32_t QCALL TestFunc(char *text, const char *delimiters) {
  OpenConsole();
  WriteFormattedLine("Enter TestFunc(\"%s\",\"%s\")", Shown(text), Shown(delimiters));
  // A null text would continue whatever tokenisation ran last, in a buffer
  // this call knows nothing about; it is shown as an empty one instead.
  char empty[1] = {'\0'};
  char *subject = text ? text : empty;
  char *token = text::stritok(subject, delimiters);
  int shown = 0;
  while (token && shown < kMostTokensShown) {
    WriteFormattedLine("stritok(%s)=[%s] %i:(pos=%li)", subject, token, shown, static_cast<long>(token - subject));
    ++shown;
    token = text::stritok(nullptr, delimiters);
  }
  return WriteFormattedLine("POST stritok(%s)=[%s] %i:(pos=%li)", subject, Shown(token), shown,
                            static_cast<long>(token ? token - subject : 0));
}
