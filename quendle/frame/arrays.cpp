// arrays.cpp -- array utilities for hosts: dimension and element counts,
// joining string arrays, and converting single strings between ANSI bytes and
// UTF-16.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/bytestring.h"
#include "frame/string_array.h"
#include "platform/automation.h"
#include "platform/codepage.h"

namespace {

// A growing scratch text; doubling keeps the joining linear.
struct TextBuffer {
  char *bytes = nullptr;
  size_t length = 0;
  size_t capacity = 0;

  bool Append(const char *text, size_t n) {
    if (length + n + 1 > capacity) {
      size_t wanted = std::max(length + n + 1, capacity * 2);
      auto *grown = static_cast<char *>(std::realloc(bytes, wanted));
      if (!grown) return false;
      bytes = grown;
      capacity = wanted;
    }
    std::memcpy(bytes + length, text, n);
    length += n;
    bytes[length] = '\0';
    return true;
  }
};

// Appends one element's text, with the delimiter before every element but
// the first; false when memory runs out.
bool AppendElement(TextBuffer &buffer, bool &any, const QOleChar *element, const char *delimiter, bool skipEmpty) {
  uint32_t len = 0;
  char *text = frame::WideToAnsiText(element, &len);
  if (!text) return true;  // an element that does not convert is skipped
  bool ok = true;
  if (len > 0 || !skipEmpty) {
    if (any) ok = buffer.Append(delimiter, std::strlen(delimiter));
    ok = ok && buffer.Append(text, len);
    any = true;
  }
  std::free(text);
  return ok;
}

}  // namespace

QUENDLE_API int32_t QCALL GetArrayDimensions(const QVariant *variant) {
  QSafeArray *array = frame::ArrayOfVariant(variant);
  return array ? static_cast<int32_t>(platform::ArrayGetDim(array)) : 0;
}

QUENDLE_API int32_t QCALL GetArrayCount(const QVariant *variant) {
  QSafeArray *array = frame::ArrayOfVariant(variant);
  return array ? static_cast<int32_t>(array->rgsabound[0].cElements) : 0;
}

QUENDLE_API ByteString QCALL Join(const QVariant *variant, const char *delimiter, int16_t skipEmpty) {
  if (!variant || variant->vt == QVT_EMPTY) return nullptr;
  if (!delimiter) delimiter = " ";
  TextBuffer buffer;
  if (!buffer.Append("", 0)) return nullptr;
  bool ok = true;
  if (variant->vt & QVT_ARRAY) {
    QSafeArray *array = frame::ArrayOfVariant(variant);
    if (GetArrayDimensions(variant) != 1 || !array) ok = false;
    int32_t lower = 0;
    uint32_t count = array ? array->rgsabound[0].cElements : 0;
    bool any = false;
    if (ok && frame::HoldsVariantSlots(array)) {
      ok = platform::ArrayGetLBound(array, 1, &lower) == platform::kOk;
      for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t index = lower + static_cast<int32_t>(i);
        QVariant element;
        if (platform::ArrayGetElement(array, &index, &element) != platform::kOk) continue;
        // Only a string, held directly or by reference, is joined.
        const QOleChar *text = nullptr;
        if (element.vt == QVT_BSTR) text = element.data.bstrVal;
        else if (element.vt == (QVT_BSTR | QVT_BYREF) && element.data.byref)
          text = *static_cast<QOleChar *const *>(element.data.byref);
        if (text) ok = AppendElement(buffer, any, text, delimiter, skipEmpty != 0);
        platform::ClearVariant(&element);
      }
    } else if (ok && frame::HoldsStringSlots(array)) {
      ok = count >= 1 && platform::ArrayGetLBound(array, 1, &lower) == platform::kOk;
      for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t index = lower + static_cast<int32_t>(i);
        QOleChar *element = nullptr;
        if (platform::ArrayGetElement(array, &index, &element) != platform::kOk) continue;
        if (element) ok = AppendElement(buffer, any, element, delimiter, skipEmpty != 0);
        platform::FreeString(element);
      }
    }
  }
  ByteString joined = ok ? frame::NewTextString(buffer.bytes) : nullptr;
  std::free(buffer.bytes);
  return joined;
}

QUENDLE_API QOleChar *QCALL AToB(const char *text, int32_t limit) {
  if (!text) return nullptr;
  int needed = platform::AnsiToWide(text, -1, nullptr, 0);  // terminator included
  if (needed <= 0) return nullptr;
  // A limit shorter than the text refuses rather than cutting the text short.
  if (limit > 0 && limit < needed) return nullptr;
  auto *units = static_cast<QOleChar *>(std::malloc(size_t(needed) * sizeof(QOleChar)));
  if (!units) return nullptr;
  QOleChar *wide = nullptr;
  if (platform::AnsiToWide(text, -1, units, needed) == needed)
    wide = platform::AllocWideString(units, static_cast<uint32_t>(needed - 1));
  std::free(units);
  return wide;
}

QUENDLE_API ByteString QCALL BToA(const QOleChar *wide, int32_t limit) {
  uint32_t len = 0;
  char *text = frame::WideToAnsiText(wide, &len);
  if (!text) return nullptr;
  // Room for limit bytes and a terminator: a text longer than limit is
  // refused rather than cut short.
  ByteString result = limit >= 1 && len > static_cast<uint32_t>(limit) ? nullptr : frame::NewBinaryString(text, len);
  std::free(text);
  return result;
}
