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

char *ExactText(const uint8_t *bytes, size_t length) {
  char *text = new char[length + 1];
  std::memcpy(text, bytes, length);
  text[length] = '\0';
  return text;
}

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
  const void *zero = std::memchr(data, '\0', size);
  size_t cut = zero ? static_cast<size_t>(static_cast<const uint8_t *>(zero) - data) : size / 2;
  size_t restStart = zero ? cut + 1 : cut;
  char *text = ExactText(data, cut);
  char *name = ExactText(data + restStart, size - restStart);
  CheckList(GetArgs, text, name);
  CheckList(GetCGIArgs, text, name);
  delete[] text;
  delete[] name;
  return 0;
}
