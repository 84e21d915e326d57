// Fuzzes the name=value lists with arbitrary bytes: the first zero byte (or
// the middle) cuts the input into an argument text and a name. Both cutters
// must build a list whose upper bound they report, and the lookups must agree
// with each other: a value is found only where the name is, and a name found
// exactly is also found ignoring case.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "fuzz_check.h"

namespace {

void CheckList(int32_t (*build)(const char *, QVariant *), const char *text, const char *name) {
  QVariant list;
  platform::InitVariant(&list);
  int32_t pieces = build(text, &list);
  FUZZ_REQUIRE(pieces >= 0);
  if (pieces > 0) {
    FUZZ_REQUIRE(list.vt == (QVT_ARRAY | QVT_BSTR));
    int32_t upper = 0;
    FUZZ_REQUIRE(platform::ArrayGetUBound(list.data.parray, 1, &upper) == platform::kOk && upper == pieces);
  }
  for (int16_t ignoreCase : {0, 1}) {
    int16_t found = ArgFound(&list, name, ignoreCase);
    FUZZ_REQUIRE(found == 0 || found == 1);
    ByteString value = ArgVal(&list, name, ignoreCase);
    if (value) FUZZ_REQUIRE(found == 1);
    platform::FreeString(value);
  }
  if (ArgFound(&list, name, 0)) FUZZ_REQUIRE(ArgFound(&list, name, 1) == 1);
  platform::ClearVariant(&list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 8192) return 0;
  fuzz::TwoTexts texts(data, size);
  CheckList(GetArgs, texts.first, texts.second);
  CheckList(GetCGIArgs, texts.first, texts.second);
  return 0;
}
