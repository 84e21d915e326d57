// edit.cpp -- small text transformations: replacing texts and bytes,
// stripping either end, case changes, reversal, filling, exchanging two
// strings, tails from an occurrence, and filtering a string array.
#include <algorithm>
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

ByteString NewText(const char *bytes, size_t len) { return frame::NewBinaryString(bytes, static_cast<uint32_t>(len)); }

// Case changes touch the ASCII letters only, as the runtime's in-place
// lower- and upper-casing does in the default locale.
void LowerInPlace(char *p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] >= 'A' && p[i] <= 'Z') p[i] = static_cast<char>(p[i] + ('a' - 'A'));
}
void UpperInPlace(char *p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - ('a' - 'A'));
}

ByteString ConvertedCopy(const char *text, void (*convert)(char *, size_t)) {
  size_t n = std::strlen(text);
  ByteString copy = NewText(text, n);
  if (copy) convert(copy, n);
  return copy;
}

void ConvertReference(ByteString *reference, void (*convert)(char *, size_t)) {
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
  if (n == 0) return nullptr;
  size_t soughtLength = Length(sought);
  if (soughtLength == 0) return NewText(text, n);
  size_t replacementLength = Length(replacement);
  // Occurrences do not overlap: each search resumes right after the last one,
  // so a replacement containing the sought text is never searched again.
  const char *end = text + n;
  auto next = [&](const char *from) {
    return text::FindBytes(from, static_cast<size_t>(end - from), sought, soughtLength, text::Case::kExact);
  };
  uint64_t count = 0;
  for (const char *at = next(text); at; at = next(at + soughtLength)) ++count;
  if (count == 0) return NewText(text, n);
  uint64_t resultLength = n - count * soughtLength + count * replacementLength;
  if (resultLength == 0 || resultLength > kMaxResultLength) return nullptr;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(resultLength));
  if (!result) return nullptr;
  char *out = result;
  const char *from = text;
  for (const char *at = next(text); at; at = next(from)) {
    std::memcpy(out, from, static_cast<size_t>(at - from));
    out += at - from;
    if (replacementLength) std::memcpy(out, replacement, replacementLength);
    out += replacementLength;
    from = at + soughtLength;
  }
  std::memcpy(out, from, static_cast<size_t>(end - from));
  return result;
}

QUENDLE_API ByteString QCALL ReplaceChar(const char *text, const char *sought, const char *replacement) {
  if (!text || !sought || !replacement) return nullptr;
  size_t n = std::strlen(text);
  if (n == 0) return nullptr;
  ByteString copy = NewText(text, n);
  // Zero for either byte changes nothing: ReplaceChar never deletes.
  if (copy && *sought && *replacement) std::replace(copy, copy + n, *sought, *replacement);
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

QUENDLE_API ByteString QCALL LowerStr(const char *text) { return text ? ConvertedCopy(text, LowerInPlace) : nullptr; }
QUENDLE_API ByteString QCALL UpperStr(const char *text) { return text ? ConvertedCopy(text, UpperInPlace) : nullptr; }
QUENDLE_API void QCALL Lower(ByteString *reference) { ConvertReference(reference, LowerInPlace); }
QUENDLE_API void QCALL Upper(ByteString *reference) { ConvertReference(reference, UpperInPlace); }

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

  // Both passes apply the same selection, so the array is made at its size.
  auto select = [&](auto keep) {
    uint32_t selected = 0;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t len = 0;
      char *element = FilterElementText(array, lower + static_cast<int32_t>(i), variants, &len);
      if (!element) continue;
      bool found = ignoreCase ? text::FindTextIgnoringCase(element, match) != 0 : text::FindText(element, match) != 0;
      if (found == (include != 0)) keep(selected++, element, len);
      std::free(element);
    }
    return selected;
  };
  uint32_t selected = select([](uint32_t, const char *, uint32_t) {});
  if (selected == 0) return result;
  QSafeArray *filtered = frame::NewStringArray(0, selected);
  if (!filtered) return result;
  select([filtered](uint32_t slot, const char *element, uint32_t len) {
    frame::StoreAnsiElement(filtered, slot, element, len);
  });
  return frame::ReturnStringArray(result, filtered);
}
