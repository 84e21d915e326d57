// PrintR: every case builds a variant, dumps it with standard output pointed
// at a file and compares the bytes written and the result with the model in
// gen_variant_dump_cases.py.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"
#include "support/bytestring_support.h"
#include "support/redirected_console.h"
#include "support/scratch_dir.h"
#include "quendle.h"

namespace {

// Makes the variants and arrays of the cases and frees them at the end.
class DumpBuilder {
 public:
  struct Bound {
    int32_t lowerBound;
    uint32_t count;
  };

  ~DumpBuilder() {
    for (auto &[array, features] : disguised_) {
      std::memset(array->pvData, 0, static_cast<size_t>(Total(array)) * array->cbElements);
      array->fFeatures = features;
    }
    for (QSafeArray *array : locked_) array->cLocks = 0;
    for (QSafeArray *array : arrays_) platform::ArrayDestroy(array);
    for (QOleChar *text : texts_) platform::FreeString(text);
  }

  QVariant *Whole(uint16_t vt, int64_t value) {
    QVariant *v = NewVariant(vt);
    switch (vt) {
      case QVT_UI1: v->data.bVal = static_cast<uint8_t>(value); break;
      case QVT_I2:
      case QVT_BOOL: v->data.iVal = static_cast<int16_t>(value); break;
      case QVT_I4:
      case QVT_ERROR: v->data.lVal = static_cast<int32_t>(value); break;
      default: v->data.llVal = value; break;
    }
    return v;
  }

  QVariant *Real(uint16_t vt, double value) {
    QVariant *v = NewVariant(vt);
    if (vt == QVT_R4)
      v->data.fltVal = static_cast<float>(value);
    else
      v->data.dblVal = value;
    return v;
  }

  QVariant *Text(const char16_t *text) {
    QVariant *v = NewVariant(QVT_BSTR);
    v->data.bstrVal = text ? Wide(text) : nullptr;
    return v;
  }

  // A variant with any type word and data word, never meant to be read.
  QVariant *Raw(uint16_t vt, uintptr_t data) {
    QVariant *v = NewVariant(vt);
    v->data.byref = reinterpret_cast<void *>(data);
    return v;
  }

  // The same value held by reference: the data now lives in the builder.
  QVariant *Ref(QVariant *byValue) {
    targets_.push_back(byValue->data);
    QVariant *v = NewVariant(byValue->vt | QVT_BYREF);
    v->data.byref = &targets_.back();
    return v;
  }

  QVariant *HoldArray(uint16_t vt, QSafeArray *array) {
    QVariant *v = NewVariant(vt);
    v->data.parray = array;
    return v;
  }

  // Numbers of one type, in storage order (the first dimension fastest).
  QSafeArray *Typed(uint16_t vt, const std::vector<Bound> &bounds, const std::vector<double> &values) {
    QSafeArray *array = NewArray(bounds, ElementSize(vt), 0);
    for (size_t k = 0; k < values.size(); ++k) {
      char *at = static_cast<char *>(array->pvData) + k * array->cbElements;
      StoreNumber(vt, values[k], at);
    }
    return array;
  }

  QSafeArray *Strings(const std::vector<Bound> &bounds, const std::vector<const char16_t *> &texts) {
    QSafeArray *array = NewArray(bounds, sizeof(QOleChar *), QFADF_BSTR);
    for (size_t k = 0; k < texts.size(); ++k) {
      if (!texts[k]) continue;
      QOleChar *text = Wide(texts[k]);
      std::vector<int32_t> at = Position(bounds, k);
      EXPECT_EQ(platform::ArrayPutElement(array, at.data(), text), platform::kOk);
    }
    return array;
  }

  QSafeArray *Variants(const std::vector<Bound> &bounds, const std::vector<QVariant *> &elements) {
    QSafeArray *array = NewArray(bounds, sizeof(QVariant), QFADF_VARIANT);
    for (size_t k = 0; k < elements.size(); ++k) {
      std::vector<int32_t> at = Position(bounds, k);
      EXPECT_EQ(platform::ArrayPutElement(array, at.data(), elements[k]), platform::kOk);
    }
    return array;
  }

  // The array claims features its data does not have (until the end).
  QSafeArray *Disguised(QSafeArray *array, uint16_t features) {
    disguised_.emplace_back(array, array->fFeatures);
    array->fFeatures = features;
    return array;
  }

  // One more lock would pass the platform's limit.
  QSafeArray *LockedToTheLimit(QSafeArray *array) {
    array->cLocks = platform::kMaxArrayLocks;
    locked_.push_back(array);
    return array;
  }

 private:
  static uint32_t ElementSize(uint16_t vt) {
    switch (vt) {
      case QVT_UI1: return 1;
      case QVT_I2:
      case QVT_BOOL: return 2;
      case QVT_I4:
      case QVT_R4:
      case QVT_ERROR: return 4;
      default: return 8;
    }
  }

  static void StoreNumber(uint16_t vt, double value, char *at) {
    auto store = [at](auto typed) { std::memcpy(at, &typed, sizeof typed); };
    switch (vt) {
      case QVT_UI1: store(static_cast<uint8_t>(value)); break;
      case QVT_I2:
      case QVT_BOOL: store(static_cast<int16_t>(value)); break;
      case QVT_I4:
      case QVT_ERROR: store(static_cast<int32_t>(value)); break;
      case QVT_R4: store(static_cast<float>(value)); break;
      case QVT_CY: store(static_cast<int64_t>(value)); break;
      default: store(value); break;
    }
  }

  static uint64_t Total(const QSafeArray *array) {
    uint64_t total = 1;
    for (uint32_t d = 0; d < array->cDims; ++d) total *= array->rgsabound[d].cElements;
    return total;
  }

  // Indices, dimension 1 first, of the k-th element in storage order.
  static std::vector<int32_t> Position(const std::vector<Bound> &bounds, size_t k) {
    std::vector<int32_t> at;
    for (const Bound &bound : bounds) {
      at.push_back(bound.lowerBound + static_cast<int32_t>(k % bound.count));
      k /= bound.count;
    }
    return at;
  }

  QSafeArray *NewArray(const std::vector<Bound> &bounds, uint32_t elementSize, uint16_t features) {
    QSafeArray *array = nullptr;
    EXPECT_EQ(platform::ArrayAllocDescriptor(static_cast<uint32_t>(bounds.size()), &array), platform::kOk);
    array->cbElements = elementSize;
    array->fFeatures = features;
    // Bound pairs are stored from the last dimension to the first.
    for (size_t d = 0; d < bounds.size(); ++d) {
      QSafeArrayBound &stored = array->rgsabound[bounds.size() - 1 - d];
      stored.lLbound = bounds[d].lowerBound;
      stored.cElements = bounds[d].count;
    }
    EXPECT_EQ(platform::ArrayAllocData(array), platform::kOk);
    arrays_.push_back(array);
    return array;
  }

  QOleChar *Wide(const char16_t *text) {
    std::u16string s(text);
    QOleChar *wide =
        platform::AllocWideString(reinterpret_cast<const QOleChar *>(s.data()), static_cast<uint32_t>(s.size()));
    texts_.push_back(wide);
    return wide;
  }

  QVariant *NewVariant(uint16_t vt) {
    variants_.emplace_back();
    QVariant *v = &variants_.back();
    std::memset(v, 0, sizeof *v);
    v->vt = vt;
    return v;
  }

  std::deque<QVariant> variants_;
  std::deque<decltype(QVariant::data)> targets_;
  std::vector<QSafeArray *> arrays_;
  std::vector<QOleChar *> texts_;
  std::vector<std::pair<QSafeArray *, uint16_t>> disguised_;
  std::vector<QSafeArray *> locked_;
};

struct DumpCase {
  const char *name;
  std::function<QVariant *(DumpBuilder &)> build;
  int16_t verbose;
  int32_t result;
  std::string written;
};

const DumpCase kDumpCases[] = {
#include "variant_dump_cases.inc"
};

class PrintRTest : public testing_support::ScratchDirTest {};

TEST_F(PrintRTest, WritesEachVariantAsTheModelDoes) {
  // Dates are shown in local time: pin the zone. Windows takes its zone from
  // how the program was started, so there the run must start in UTC.
  testing_support::ScopedEnv utc("TZ", "UTC0");
  if (testing_support::Take(PHPDate(25569.0, "O")) != "+0000") GTEST_SKIP() << "start the program with TZ=UTC";
  for (const DumpCase &c : kDumpCases) {
    DumpBuilder builder;
    QVariant *value = c.build(builder);
    QVariant before{};
    if (value) std::memcpy(&before, value, sizeof before);
    testing_support::RedirectedConsole redirected(Path("out"));
    EXPECT_EQ(PrintR(value, c.verbose), c.result) << c.name;
    EXPECT_EQ(redirected.Output(), c.written) << c.name;
    if (value) {
      EXPECT_EQ(std::memcmp(&before, value, sizeof before), 0) << c.name << ": the variant changed";
    }
  }
}

TEST_F(PrintRTest, ArraysAreUnlockedAfterTheDump) {
  DumpBuilder builder;
  QSafeArray *array = builder.Typed(QVT_I4, {{0, 2}}, {5, 6});
  QVariant *value = builder.HoldArray(QVT_ARRAY | QVT_I4, array);
  testing_support::RedirectedConsole redirected(Path("out"));
  EXPECT_EQ(PrintR(value, 0), 2);
  EXPECT_EQ(array->cLocks, 0u);
}

}  // namespace
