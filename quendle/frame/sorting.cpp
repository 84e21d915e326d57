// sorting.cpp -- sorting a host's string and number arrays in place.
//
// Sorts work on the caller's own array data under the array's lock and
// release it on every path; every check comes before the first write, so a
// refused sort leaves the array as it was.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "frame/string_array.h"
#include "platform/automation.h"

namespace {

using frame::HoldsStringSlots;
using frame::HoldsVariantSlots;

constexpr uint16_t kBaseTypeMask = 0x3F;

uint16_t BaseType(uint16_t vt) { return vt & kBaseTypeMask; }

// ---- string orders ------------------------------------------------------------------

template <typename Unit>
inline Unit FoldAscii(Unit c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Unit>(c + ('a' - 'A')) : c;
}

// strcmp / wcscmp and their ASCII-folding forms: units compared unsigned up
// to the first zero unit.
template <typename Unit, bool kFold>
int CompareUnits(const Unit *a, const Unit *b) {
  for (;; ++a, ++b) {
    Unit x = kFold ? FoldAscii(*a) : *a;
    Unit y = kFold ? FoldAscii(*b) : *b;
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

template <typename Unit, bool kFold>
void SortStringSlots(void **slots, size_t count, bool descending) {
  // A null string is smaller than any other; descending exchanges operands.
  auto less = [](const void *a, const void *b) {
    if (!a || !b) return !a && b;
    return CompareUnits<Unit, kFold>(static_cast<const Unit *>(a), static_cast<const Unit *>(b)) < 0;
  };
  if (descending)
    std::sort(slots, slots + count, [&](const void *a, const void *b) { return less(b, a); });
  else
    std::sort(slots, slots + count, less);
}

void SortStrings(void **slots, size_t count, bool descending, bool caseInsensitive, bool wide) {
  if (wide) {
    if (caseInsensitive) SortStringSlots<QOleChar, true>(slots, count, descending);
    else SortStringSlots<QOleChar, false>(slots, count, descending);
  } else {
    if (caseInsensitive) SortStringSlots<unsigned char, true>(slots, count, descending);
    else SortStringSlots<unsigned char, false>(slots, count, descending);
  }
}

// ---- number orders ------------------------------------------------------------------

// Values compare by their signed value. Two values that are neither smaller
// nor larger count as equal; a NaN is unordered against everything, so it is
// placed after every number (before them, descending) to keep the order a
// strict one that the sort can rely on.
template <typename T>
bool NumberLess(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
  }
  return a < b;
}

template <typename T>
void SortNumbersAs(void *data, size_t count, bool descending) {
  auto *values = static_cast<T *>(data);
  if (descending)
    std::sort(values, values + count, [](T a, T b) { return NumberLess(b, a); });
  else
    std::sort(values, values + count, NumberLess<T>);
}

// Bytes per value of the number types QSortVal sorts; 0 for other types.
uint32_t NumberSize(uint16_t baseType) {
  switch (baseType) {
    case QVT_I2: return 2;
    case QVT_I4:
    case QVT_R4: return 4;
    case QVT_R8:
    case QVT_DATE: return 8;
    default: return 0;
  }
}

void SortNumbers(uint16_t baseType, void *data, size_t count, bool descending) {
  switch (baseType) {
    case QVT_I2: SortNumbersAs<int16_t>(data, count, descending); break;
    case QVT_I4: SortNumbersAs<int32_t>(data, count, descending); break;
    case QVT_R4: SortNumbersAs<float>(data, count, descending); break;
    default: SortNumbersAs<double>(data, count, descending); break;  // Double and Date
  }
}

// ---- variant arrays ---------------------------------------------------------------------


QVariant *CopyResult(QVariant *result, const QVariant *source) {
  if (platform::CopyVariant(result, source) != platform::kOk) platform::InitVariant(result);
  return result;
}

// The value of a fetched variant element, read through VT_BYREF when set,
// as size bytes.
void CopyElementValue(const QVariant &element, void *to, uint32_t size) {
  const void *from = &element.data;
  if (element.vt & QVT_BYREF) from = element.data.byref;
  if (from) std::memcpy(to, from, size);
  else std::memset(to, 0, size);
}

// QSortVal over a Variant array: the elements must share one number type
// (Empty and Null aside); their values are sorted in a scratch array and
// written back as plain variants of that type.
QVariant *SortVariantNumbers(QVariant *result, const QVariant *argument, QSafeArray *array, bool descending) {
  if (platform::ArrayLock(array) != platform::kOk) return result;
  uint32_t count = array->rgsabound[0].cElements;
  int32_t lower = array->rgsabound[0].lLbound;
  uint16_t common = QVT_EMPTY;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t index = lower + static_cast<int32_t>(i);
    QVariant element;
    if (platform::ArrayGetElement(array, &index, &element) != platform::kOk) continue;
    uint16_t type = BaseType(element.vt);
    // An array inside an element has no number to sort by.
    bool mismatch = (element.vt & QVT_ARRAY) || (type > QVT_NULL && common != QVT_EMPTY && type != common);
    if (type > QVT_NULL && common == QVT_EMPTY) common = type;
    platform::ClearVariant(&element);
    if (mismatch) {
      platform::ArrayUnlock(array);
      return result;
    }
  }
  uint32_t size = NumberSize(common);
  if (common != QVT_EMPTY && size == 0) {
    platform::ArrayUnlock(array);
    return result;
  }
  void *scratch = size ? std::calloc(count ? count : 1, size) : nullptr;
  if (scratch) {
    auto *bytes = static_cast<unsigned char *>(scratch);
    for (uint32_t i = 0; i < count; ++i) {
      int32_t index = lower + static_cast<int32_t>(i);
      QVariant element;
      if (platform::ArrayGetElement(array, &index, &element) != platform::kOk) continue;
      CopyElementValue(element, bytes + size_t{i} * size, size);
      platform::ClearVariant(&element);
    }
    SortNumbers(common, scratch, count, descending);
    for (uint32_t i = 0; i < count; ++i) {
      int32_t index = lower + static_cast<int32_t>(i);
      QVariant value;
      platform::InitVariant(&value);
      value.vt = common;
      std::memcpy(&value.data, bytes + size_t{i} * size, size);
      platform::ArrayPutElement(array, &index, &value);
    }
    std::free(scratch);
  }
  platform::ArrayUnlock(array);
  return CopyResult(result, argument);
}

// QSort over a Variant array: only strings, Empty and Null elements are
// allowed; the string pointers are sorted in a scratch list and written back
// position by position, so Null elements come back Empty.
QVariant *SortVariantStrings(QVariant *result, const QVariant *argument, QSafeArray *array, bool descending,
                             bool caseInsensitive) {
  uint32_t count = array->rgsabound[0].cElements;
  if (count == 0 || !HoldsVariantSlots(array)) return result;
  auto **slots = static_cast<void **>(std::calloc(count, sizeof(void *)));
  if (!slots) return result;
  void *data = nullptr;
  if (platform::ArrayAccessData(array, &data) != platform::kOk) {
    std::free(slots);
    return result;
  }
  auto *elements = static_cast<QVariant *>(data);
  // Only a plain string is read as one: a string held by reference or an
  // array of strings would put a foreign pointer among the strings.
  bool allStrings = true;
  for (uint32_t i = 0; i < count && allStrings; ++i) {
    uint16_t vt = elements[i].vt;
    allStrings = vt == QVT_EMPTY || vt == QVT_NULL || vt == QVT_BSTR;
  }
  if (allStrings) {
    for (uint32_t i = 0; i < count; ++i)
      if (elements[i].vt == QVT_BSTR) slots[i] = elements[i].data.bstrVal;
    SortStrings(slots, count, descending, caseInsensitive, true);
    for (uint32_t i = 0; i < count; ++i) {
      elements[i].vt = slots[i] ? QVT_BSTR : QVT_EMPTY;
      elements[i].data.llVal = 0;
      elements[i].data.bstrVal = static_cast<QOleChar *>(slots[i]);
    }
  }
  platform::ArrayUnaccessData(array);
  std::free(slots);
  return allStrings ? CopyResult(result, argument) : result;
}

}  // namespace

QUENDLE_API int16_t QCALL QSortStr(QSafeArray **arrayReference, int16_t descending, int16_t caseInsensitive,
                                   int16_t wide) {
  if (!arrayReference || !*arrayReference) return 0;
  QSafeArray *array = *arrayReference;
  uint32_t count = array->rgsabound[0].cElements;
  if (count == 0) return 0;
  if (platform::ArrayLock(array) != platform::kOk) return 0;
  int16_t sorted = 0;
  if (HoldsStringSlots(array) && array->pvData) {
    SortStrings(static_cast<void **>(array->pvData), count, descending != 0, caseInsensitive != 0, wide != 0);
    sorted = -1;
  }
  platform::ArrayUnlock(array);
  return sorted;
}

QUENDLE_API QVariant *QCALL QSort(QVariant *result, QVariant *variant, int16_t descending, int16_t caseInsensitive) {
  if (!result) return nullptr;
  platform::InitVariant(result);
  QSafeArray *array = frame::ArrayOfVariant(variant);
  if (!array || !(BaseType(variant->vt) & 0x08)) return result;
  if (array->fFeatures & QFADF_BSTR) {
    QSortStr(&array, descending, caseInsensitive, 1);
    return CopyResult(result, variant);
  }
  if (array->fFeatures & QFADF_VARIANT)
    return SortVariantStrings(result, variant, array, descending != 0, caseInsensitive != 0);
  return result;
}

QUENDLE_API QVariant *QCALL QSortVal(QVariant *result, QVariant *variant, int16_t descending) {
  if (!result) return nullptr;
  platform::InitVariant(result);
  QSafeArray *array = frame::ArrayOfVariant(variant);
  if (!array) return result;
  uint16_t type = BaseType(variant->vt);
  if (type == QVT_VARIANT) {
    if (!HoldsVariantSlots(array)) return result;
    return SortVariantNumbers(result, variant, array, descending != 0);
  }
  uint32_t size = NumberSize(type);
  // An element size other than the type's would sort misaligned values.
  if (size == 0 || array->cbElements != size) return result;
  if (platform::ArrayLock(array) != platform::kOk) return result;
  int32_t upper;
  if (platform::ArrayGetUBound(array, 1, &upper) != platform::kOk || !array->pvData) {
    platform::ArrayUnlock(array);
    return result;
  }
  SortNumbers(type, array->pvData, array->rgsabound[0].cElements, descending != 0);
  if (platform::ArrayUnlock(array) != platform::kOk) return result;
  return CopyResult(result, variant);
}
