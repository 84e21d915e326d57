// array_support.h -- test helpers for the automation arrays that cross the
// library's edge: building a host's string arrays and reading the arrays that
// exports hand back, through the platform seam, so the same test source runs
// against oleaut32 on Windows and the library's own services on Linux.
#ifndef TESTS_SUPPORT_ARRAY_SUPPORT_H
#define TESTS_SUPPORT_ARRAY_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/codepage.h"

namespace testing_support {

// ANSI bytes as a new UTF-16 automation string (null for nullopt).
inline QOleChar *WideFromAnsi(const std::optional<std::string> &text) {
  if (!text) return nullptr;
  if (text->empty()) return platform::AllocWideString(nullptr, 0);
  int units = platform::AnsiToWide(text->data(), static_cast<int>(text->size()), nullptr, 0);
  QOleChar *wide = platform::AllocWideString(nullptr, static_cast<uint32_t>(units));
  platform::AnsiToWide(text->data(), static_cast<int>(text->size()), wide, units);
  return wide;
}

// A UTF-16 automation string as ANSI bytes (nullopt for null).
inline std::optional<std::string> AnsiFromWide(const QOleChar *wide) {
  if (!wide) return std::nullopt;
  uint32_t units = platform::WideStringLength(wide);
  if (units == 0) return std::string();
  int bytes = platform::WideToAnsi(wide, static_cast<int>(units), nullptr, 0);
  std::string text(static_cast<size_t>(bytes), '\0');
  platform::WideToAnsi(wide, static_cast<int>(units), &text[0], bytes);
  return text;
}

// A variant of type vt with no value yet.
inline QVariant VariantOfType(uint16_t vt) {
  QVariant v;
  platform::InitVariant(&v);
  v.vt = vt;
  return v;
}

// A variant holding a new UTF-16 copy of the ANSI text.
inline QVariant StringVariant(const char *text) {
  QVariant v = VariantOfType(QVT_BSTR);
  v.data.bstrVal = WideFromAnsi(std::string(text));
  return v;
}

// A Variant array of the given elements (copied in).
inline QSafeArray *VariantArray(std::vector<QVariant> elements) {
  QSafeArray *array = platform::ArrayCreateVector(QVT_VARIANT, 0, static_cast<uint32_t>(elements.size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    int32_t index = static_cast<int32_t>(i);
    platform::ArrayPutElement(array, &index, &elements[i]);
    platform::ClearVariant(&elements[i]);
  }
  return array;
}

// A variant holding an array directly, of type vt (VT_ARRAY included).
inline QVariant HoldingArray(uint16_t vt, QSafeArray *array) {
  QVariant variant;
  platform::InitVariant(&variant);
  variant.vt = vt;
  variant.data.parray = array;
  return variant;
}

// A host's one-dimensional string array; a nullopt element stays null.
inline QSafeArray *MakeStringArray(const std::vector<std::optional<std::string>> &texts, int32_t lowerBound = 0) {
  QSafeArray *array = platform::ArrayCreateVector(QVT_BSTR, lowerBound, static_cast<uint32_t>(texts.size()));
  for (size_t i = 0; array && i < texts.size(); ++i) {
    if (!texts[i]) continue;
    QOleChar *wide = WideFromAnsi(texts[i]);
    int32_t index = lowerBound + static_cast<int32_t>(i);
    platform::ArrayPutElement(array, &index, wide);
    platform::FreeString(wide);
  }
  return array;
}

// The elements of a string array in order, as stored (nullopt for null).
inline std::vector<std::optional<std::string>> StoredStrings(const QSafeArray *array) {
  std::vector<std::optional<std::string>> out;
  for (uint32_t i = 0; i < array->rgsabound[0].cElements; ++i) {
    QOleChar *element;
    std::memcpy(&element, static_cast<const char *>(array->pvData) + size_t{i} * sizeof(void *), sizeof element);
    out.push_back(AnsiFromWide(element));
  }
  return out;
}

// What an export handed back as a string-array variant result.
struct ArrayResult {
  bool isArray = false;
  int32_t lowerBound = 0;
  std::vector<std::optional<std::string>> elements;

  // The elements with null strings read as empty ones.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto &e : elements) texts.push_back(e.value_or(std::string()));
    return texts;
  }
};

// Reads and clears a variant result. A string array must be one-dimensional,
// carry FADF_BSTR and pointer-sized elements, and be unlocked; otherwise the
// test fails. A VT_EMPTY result gives isArray false.
inline ArrayResult TakeArrayResult(QVariant *result) {
  ArrayResult out;
  if (result->vt == QVT_EMPTY) return out;
  EXPECT_EQ(result->vt, QVT_ARRAY | QVT_BSTR);
  QSafeArray *array = result->data.parray;
  EXPECT_NE(array, nullptr);
  if (result->vt != (QVT_ARRAY | QVT_BSTR) || !array) return out;
  EXPECT_EQ(array->cDims, 1);
  EXPECT_EQ(array->cbElements, sizeof(void *));
  EXPECT_TRUE(array->fFeatures & QFADF_BSTR);
  EXPECT_EQ(array->cLocks, 0u);
  out.isArray = true;
  out.lowerBound = array->rgsabound[0].lLbound;
  out.elements = StoredStrings(array);
  EXPECT_EQ(platform::ClearVariant(result), platform::kOk);
  return out;
}

}  // namespace testing_support

#endif
