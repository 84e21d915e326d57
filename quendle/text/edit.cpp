// edit.cpp -- small text transformations: replacing texts and bytes,
// stripping either end, case changes, reversal, filling, exchanging two
// strings, tails from an occurrence, and filtering a string array.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/bytestring.h"
#include "frame/string_array.h"
#include "platform/automation.h"
#include "quendle.h"
#include "text/search.h"
#include "text/split.h"

namespace {

// Results stay within what an automation string can hold.
constexpr uint64_t kMaxResultLength = 0x7FFFFFF0u;

size_t Length(const char *text) { return text ? std::strlen(text) : 0; }

ByteString NewText(const char *bytes, size_t len) {
  return len > kMaxResultLength ? nullptr : frame::NewBinaryString(bytes, static_cast<uint32_t>(len));
}

// Case changes touch the ASCII letters only, as the runtime's in-place
// lower- and upper-casing does in the default locale. Each copies and
// converts in one sweep the compiler can turn into vector code.
void LowerCopy(char *out, const char *in, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    out[i] = static_cast<char>(static_cast<unsigned char>(c - 'A') < 26 ? c + ('a' - 'A') : c);
  }
}
void UpperCopy(char *out, const char *in, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    out[i] = static_cast<char>(static_cast<unsigned char>(c - 'a') < 26 ? c - ('a' - 'A') : c);
  }
}

ByteString ConvertedCopy(const char *text, void (*convert)(char *, const char *, size_t)) {
  size_t n = std::strlen(text);
  ByteString copy = NewText(nullptr, n);
  if (copy) convert(copy, text, n);
  return copy;
}

void ConvertReference(ByteString *reference, void (*convert)(char *, const char *, size_t)) {
  if (!reference || !*reference) return;
  ByteString copy = ConvertedCopy(*reference, convert);
  if (!copy) return;  // the caller keeps the string it had
  platform::FreeString(*reference);
  *reference = copy;
}

// Length of the leading / trailing run of bytes that pass the strip test.
template <typename Strip>
size_t LeadingRun(const char *text, size_t n, Strip strip) {
  size_t i = 0;
  while (i < n && strip(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}
template <typename Strip>
size_t TrailingRun(const char *text, size_t n, Strip strip) {
  size_t i = n;
  while (i > 0 && strip(static_cast<unsigned char>(text[i - 1]))) --i;
  return n - i;
}

// Left strips give the null handle when nothing is left, right strips a
// zero-length string; both copy the text when there is nothing to strip with.
template <typename Strip>
ByteString StripLeft(const char *text, bool noStripper, Strip strip) {
  size_t n = Length(text);
  if (n == 0) return nullptr;
  if (noStripper) return NewText(text, n);
  size_t run = LeadingRun(text, n, strip);
  return run == n ? nullptr : NewText(text + run, n - run);
}
template <typename Strip>
ByteString StripRight(const char *text, bool noStripper, Strip strip) {
  size_t n = Length(text);
  if (n == 0) return nullptr;
  if (noStripper) return NewText(text, n);
  return NewText(text, n - TrailingRun(text, n, strip));
}

// Items noted one after another in a heap block that doubles as it fills;
// plain values only. Freed when it goes.
template <typename Item>
struct GrowingList {
  Item *items = nullptr;
  size_t count = 0;
  size_t capacity = 0;
  GrowingList() = default;
  GrowingList(const GrowingList &) = delete;
  GrowingList &operator=(const GrowingList &) = delete;
  ~GrowingList() { std::free(items); }

  // False when memory runs out.
  bool Add(const Item &item) {
    if (count == capacity) {
      const size_t wanted = capacity ? capacity * 2 : 1024;
      if (wanted > SIZE_MAX / sizeof(Item)) return false;
      auto *grown = static_cast<Item *>(std::realloc(items, wanted * sizeof(Item)));
      if (!grown) return false;
      items = grown;
      capacity = wanted;
    }
    items[count++] = item;
    return true;
  }
};

bool IsWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An element of a string array, or the string of a variant element (held
// directly or by reference), as a new ANSI text; null when there is none or
// it cannot be read.
char *FilterElementText(QSafeArray *array, int32_t index, bool variants, uint32_t *len) {
  char *text = nullptr;
  if (variants) {
    QVariant element;
    if (platform::ArrayGetElement(array, &index, &element) != platform::kOk) return nullptr;
    const QOleChar *wide = nullptr;
    if (element.vt == QVT_BSTR) wide = element.data.bstrVal;
    else if (element.vt == (QVT_BSTR | QVT_BYREF) && element.data.byref)
      wide = *static_cast<QOleChar *const *>(element.data.byref);
    if (wide) text = frame::WideToAnsiText(wide, len);
    platform::ClearVariant(&element);
  } else {
    QOleChar *wide = nullptr;
    if (platform::ArrayGetElement(array, &index, &wide) != platform::kOk) return nullptr;
    if (wide) text = frame::WideToAnsiText(wide, len);
    platform::FreeString(wide);
  }
  return text;
}

}  // namespace

QUENDLE_API ByteString QCALL Replace(const char *text, const char *sought, const char *replacement) {
  size_t n = Length(text);
  if (n == 0 || n > kMaxResultLength) return nullptr;
  size_t soughtLength = Length(sought);
  if (soughtLength == 0) return NewText(text, n);
  size_t replacementLength = Length(replacement);
  // Occurrences do not overlap: each search resumes right after the last one,
  // so a replacement containing the sought text is never searched again.
  text::OccurrenceScan scan = text::StartOccurrenceScan(text, n, sought, soughtLength);
  if (replacementLength == soughtLength) {
    // The result is as long as the text: a copy, overwritten where they occur.
    ByteString result = NewText(text, n);
    if (!result) return nullptr;
    for (const char *at = text::NextOccurrence(&scan); at; at = text::NextOccurrence(&scan))
      std::memcpy(result + (at - text), replacement, replacementLength);
    return result;
  }
  // Otherwise one pass notes where they occur; the result is then made once
  // at its length and filled from the text and the replacement.
  // A growing result stops as soon as it would pass the longest one.
  const size_t mostOccurrences = replacementLength > soughtLength
                                     ? static_cast<size_t>((kMaxResultLength - n) / (replacementLength - soughtLength))
                                     : n;
  // Offsets fit 32 bits: texts are never longer than a result may be.
  GrowingList<uint32_t> found;
  for (const char *at = text::NextOccurrence(&scan); at; at = text::NextOccurrence(&scan))
    if (found.count == mostOccurrences || !found.Add(static_cast<uint32_t>(at - text))) return nullptr;
  if (found.count == 0) return NewText(text, n);
  const uint64_t resultLength = n - uint64_t{found.count} * soughtLength + uint64_t{found.count} * replacementLength;
  if (resultLength == 0 || resultLength > kMaxResultLength) return nullptr;
  ByteString result = NewText(nullptr, static_cast<size_t>(resultLength));
  if (!result) return nullptr;
  char *out = result;
  size_t from = 0;
  for (size_t i = 0; i < found.count; ++i) {
    const size_t at = found.items[i];
    std::memcpy(out, text + from, at - from);
    out += at - from;
    if (replacementLength) std::memcpy(out, replacement, replacementLength);
    out += replacementLength;
    from = at + soughtLength;
  }
  std::memcpy(out, text + from, n - from);
  return result;
}

QUENDLE_API ByteString QCALL ReplaceChar(const char *text, const char *sought, const char *replacement) {
  if (!text || !sought || !replacement) return nullptr;
  size_t n = std::strlen(text);
  if (n == 0) return nullptr;
  // Zero for either byte changes nothing: ReplaceChar never deletes.
  if (!*sought || !*replacement) return NewText(text, n);
  ByteString copy = NewText(nullptr, n);
  if (!copy) return nullptr;
  const char from = *sought, to = *replacement;
  // Copied and changed in one sweep the compiler can turn into vector code.
  for (size_t i = 0; i < n; ++i) copy[i] = text[i] == from ? to : text[i];
  return copy;
}

QUENDLE_API ByteString QCALL StripL(const char *text, const char *character) {
  bool none = !character || !*character;
  return StripLeft(text, none, [&](unsigned char c) { return c == static_cast<unsigned char>(*character); });
}

QUENDLE_API ByteString QCALL StripLStr(const char *text, const char *set) {
  text::ByteSet bytes = text::MakeByteSet(set);
  return StripLeft(text, !set || !*set, [&](unsigned char c) { return text::Contains(bytes, c); });
}

QUENDLE_API ByteString QCALL StripR(const char *text, const char *character) {
  bool none = !character || !*character;
  return StripRight(text, none, [&](unsigned char c) { return c == static_cast<unsigned char>(*character); });
}

QUENDLE_API ByteString QCALL StripRStr(const char *text, const char *set) {
  text::ByteSet bytes = text::MakeByteSet(set);
  return StripRight(text, !set || !*set, [&](unsigned char c) { return text::Contains(bytes, c); });
}

QUENDLE_API ByteString QCALL LowerStr(const char *text) { return text ? ConvertedCopy(text, LowerCopy) : nullptr; }
QUENDLE_API ByteString QCALL UpperStr(const char *text) { return text ? ConvertedCopy(text, UpperCopy) : nullptr; }
QUENDLE_API void QCALL Lower(ByteString *reference) { ConvertReference(reference, LowerCopy); }
QUENDLE_API void QCALL Upper(ByteString *reference) { ConvertReference(reference, UpperCopy); }

QUENDLE_API ByteString QCALL StrRev(const char *text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  ByteString reversed = NewText(text, n);
  if (reversed) std::reverse(reversed, reversed + n);
  return reversed;
}

QUENDLE_API ByteString QCALL ReverseWords(char *text) {
  size_t n = Length(text);
  if (n == 0) return nullptr;
  // Words are reversed where they stand; separators (a CR LF pair being one)
  // keep their places, so the caller's buffer keeps its length.
  char *word = text;
  char *end = text + n;
  while (word < end) {
    char *stop = std::find_if(word, end, IsWordSeparator);
    std::reverse(word, stop);
    if (stop == end) break;
    word = stop + ((stop[0] == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1);
  }
  return NewText(text, n);
}

QUENDLE_API char *QCALL FillString(char *text, const char *fill) {
  if (text) std::memset(text, fill ? *fill : 0, std::strlen(text));
  return text;
}

QUENDLE_API void QCALL SwapStr(ByteString *a, ByteString *b) {
  if (a && b) std::swap(*a, *b);
}

QUENDLE_API ByteString QCALL MidCharStr(const char *text, const char *character, int16_t fromEnd) {
  if (!text || !character) return nullptr;
  // An empty character text looks for the zero byte, found at the terminator.
  const char *at = fromEnd ? std::strrchr(text, *character) : std::strchr(text, *character);
  return at ? NewText(at, std::strlen(at)) : nullptr;
}

QUENDLE_API ByteString QCALL MidStrStr(const char *text, const char *sought, int16_t fromEnd) {
  if (!text || !sought || !*sought) return nullptr;
  size_t n = std::strlen(text);
  size_t m = std::strlen(sought);
  const char *at = fromEnd ? text::FindLastBytes(text, n, sought, m, text::Case::kExact)
                           : text::FindBytes(text, n, sought, m, text::Case::kExact);
  return at ? NewText(at, n - static_cast<size_t>(at - text)) : nullptr;
}

QUENDLE_API QVariant *QCALL Filter(QVariant *result, const QVariant *source, const char *match, int16_t include,
                                   int16_t ignoreCase) {
  if (!result) return nullptr;
  platform::InitVariant(result);
  if (!source || source->vt == QVT_EMPTY) return result;
  if (!include && (!match || !*match)) return result;
  if (!(source->vt & QVT_ARRAY) || GetArrayDimensions(source) != 1) return result;
  QSafeArray *array = frame::ArrayOfVariant(source);
  int32_t lower = 0;
  if (!array || platform::ArrayGetLBound(array, 1, &lower) != platform::kOk) return result;
  uint32_t count = array->rgsabound[0].cElements;
  if (count < 1) return result;
  bool variants = (array->fFeatures & QFADF_VARIANT) != 0;
  if (!variants && !(array->fFeatures & QFADF_BSTR)) return result;

  // One pass reads and tests every element and keeps the selected ones'
  // texts; the array is then made at their number and filled in order.
  struct Kept {
    char *text;
    uint32_t length;
  };
  GrowingList<Kept> kept;
  bool roomy = true;
  for (uint32_t i = 0; i < count && roomy; ++i) {
    uint32_t len = 0;
    char *element = FilterElementText(array, lower + static_cast<int32_t>(i), variants, &len);
    if (!element) continue;
    bool found = ignoreCase ? text::FindTextIgnoringCase(element, match) != 0 : text::FindText(element, match) != 0;
    const bool selected = found == (include != 0);
    if (selected && !kept.Add({element, len})) roomy = false;
    if (!selected || !roomy) std::free(element);
  }
  QSafeArray *filtered = roomy && kept.count ? frame::NewStringArray(0, static_cast<uint32_t>(kept.count)) : nullptr;
  for (size_t slot = 0; slot < kept.count; ++slot) {
    if (filtered) frame::StoreAnsiElement(filtered, static_cast<uint32_t>(slot), kept.items[slot].text, kept.items[slot].length);
    std::free(kept.items[slot].text);
  }
  return filtered ? frame::ReturnStringArray(result, filtered) : result;
}
