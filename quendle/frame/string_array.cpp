// string_array.cpp -- building and reading the string arrays that cross the
// library's edge.
#include "frame/string_array.h"

#include <cstdlib>
#include <cstring>

#include "platform/automation.h"
#include "platform/codepage.h"

namespace frame {

QSafeArray *ArrayOfVariant(const QVariant *variant) {
  if (!variant || !(variant->vt & QVT_ARRAY)) return nullptr;
  if (variant->vt & QVT_BYREF) {
    auto *slot = static_cast<QSafeArray *const *>(variant->data.byref);
    return slot ? *slot : nullptr;
  }
  return variant->data.parray;
}

int32_t ClampedBase(int32_t base) { return base < 1 ? 0 : 1; }

QSafeArray *NewStringArray(int32_t base, uint32_t count) {
  QSafeArray *array = nullptr;
  if (platform::ArrayAllocDescriptor(1, &array) != platform::kOk) return nullptr;
  // Elements are string pointers; on 64-bit targets a 4-byte element would
  // hold half a pointer, so the size follows the target.
  array->fFeatures = platform::kFeatureBstr;
  array->cbElements = sizeof(void *);
  array->rgsabound[0].cElements = count;
  array->rgsabound[0].lLbound = ClampedBase(base);
  if (platform::ArrayAllocData(array) != platform::kOk) {
    platform::ArrayDestroy(array);
    return nullptr;
  }
  return array;
}

void StoreAnsiElement(QSafeArray *array, uint32_t slot, const char *bytes, uint32_t len) {
  if (!array || slot >= array->rgsabound[0].cElements || len == 0 || len > INT32_MAX) return;
  int units = platform::AnsiToWide(bytes, static_cast<int>(len), nullptr, 0);
  if (units <= 0) return;
  QOleChar *wide = platform::AllocWideString(nullptr, static_cast<uint32_t>(units));
  if (!wide) return;
  if (platform::AnsiToWide(bytes, static_cast<int>(len), wide, units) != units) {
    platform::FreeString(wide);
    return;
  }
  // The array is the library's own and not yet handed out, so the new string
  // goes straight into its slot rather than through a copying put.
  auto *slotAddress = static_cast<unsigned char *>(array->pvData) + size_t{slot} * sizeof(void *);
  void *old;
  std::memcpy(&old, slotAddress, sizeof old);
  platform::FreeString(old);
  std::memcpy(slotAddress, &wide, sizeof wide);
}

QVariant *ReturnStringArray(QVariant *result, QSafeArray *array) {
  platform::InitVariant(result);
  if (array) {
    result->vt = QVT_ARRAY | QVT_BSTR;
    result->data.parray = array;
  }
  return result;
}

char *WideToAnsiText(const QOleChar *wide, uint32_t *len) {
  *len = 0;
  if (!wide) return nullptr;
  // Elements are read as zero-terminated texts: a zero unit ends one.
  uint32_t recorded = platform::WideStringLength(wide);
  uint32_t units = 0;
  while (units < recorded && wide[units]) ++units;
  if (units > INT32_MAX / 4) return nullptr;
  int bytes = units ? platform::WideToAnsi(wide, static_cast<int>(units), nullptr, 0) : 0;
  if (units && bytes <= 0) return nullptr;
  char *text = static_cast<char *>(std::malloc(size_t(bytes) + 1));
  if (!text) return nullptr;
  if (units && platform::WideToAnsi(wide, static_cast<int>(units), text, bytes) != bytes) {
    std::free(text);
    return nullptr;
  }
  text[bytes] = '\0';
  *len = static_cast<uint32_t>(bytes);
  return text;
}

}  // namespace frame
