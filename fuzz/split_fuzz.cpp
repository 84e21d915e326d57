// Fuzzes the text splitters with arbitrary texts and delimiter sets. The
// input is "<control byte><delimiters>\0<text>": the control byte picks the
// base and the modes. Checks that every export reads within the text,
// that the two passes of each export agree (the array is full and every
// piece is accounted for), and that the shared list splitter and
// tokenisers agree with the exports built on them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "text/split.h"

namespace {

// Elements of a string-array result; clears it. -1 for VT_EMPTY.
int64_t TakeCount(QVariant *result) {
  if (result->vt == QVT_EMPTY) return -1;
  FUZZ_REQUIRE(result->vt == (QVT_ARRAY | QVT_BSTR));
  QSafeArray *array = result->data.parray;
  FUZZ_REQUIRE(array && array->cDims == 1 && array->cbElements == sizeof(void *) && array->cLocks == 0);
  int64_t count = array->rgsabound[0].cElements;
  FUZZ_REQUIRE(platform::ClearVariant(result) == platform::kOk);
  return count;
}

// Pieces strtok rules give, counted on a copy.
int64_t StrtokCount(const char *text, size_t len, const char *delimiters) {
  std::vector<char> copy(text, text + len + 1);
  text::ByteSet set = text::MakeByteSet(delimiters);
  char *cursor = copy.data();
  int64_t n = 0;
  while (text::NextStrtokToken(&cursor, set)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  uint8_t control = data[0];
  const char *rest = reinterpret_cast<const char *>(data + 1);
  size_t restLen = size - 1;
  const char *split = static_cast<const char *>(std::memchr(rest, 0, restLen));
  if (!split) return 0;
  std::vector<char> delimiters(rest, split + 1);
  // The text sits in a block of its exact size, so a read past its
  // terminator is an AddressSanitizer report.
  size_t textLen = restLen - static_cast<size_t>(split + 1 - rest);
  std::vector<char> owned(split + 1, split + 1 + textLen);
  owned.push_back('\0');
  const char *textArg = owned.data();
  size_t len = std::strlen(textArg);
  int32_t base = control & 1;
  int16_t flag = (control >> 1) & 1;

  QVariant result;
  int64_t strtokCount = StrtokCount(textArg, len, delimiters[0] ? delimiters.data() : " ");
  int64_t tokens = TakeCount(Tokenise(&result, textArg, delimiters.data(), base, 0));
  FUZZ_REQUIRE(len == 0 ? tokens == -1 : tokens == (strtokCount ? strtokCount : 1));
  tokens = TakeCount(Tokenise(&result, textArg, delimiters.data(), base, 1));
  FUZZ_REQUIRE(len == 0 ? tokens == -1 : tokens >= 1);

  int64_t fields = TakeCount(StrSplit(&result, textArg, delimiters.data(), base, flag));
  FUZZ_REQUIRE(len == 0 ? fields == -1 : fields >= 1 && fields <= static_cast<int64_t>(len) + 1);

  char separator = delimiters[0] ? delimiters[0] : ',';
  const char one[2] = {separator, '\0'};
  int64_t csv = TakeCount(CSVSplit(&result, textArg, base, static_cast<uint8_t>(delimiters[0])));
  int64_t csvExpected = len ? StrtokCount(textArg, len, one) : 0;
  FUZZ_REQUIRE(csv == (csvExpected ? csvExpected : -1));

  int32_t words = WordCount(textArg);
  int64_t listed = TakeCount(WordList(&result, textArg, static_cast<int16_t>(base)));
  FUZZ_REQUIRE(listed == (words ? words : -1));

  char **list = nullptr;
  int32_t n = text::SplitToList(textArg, &list, delimiters.data());
  size_t limited = len < 1024 ? len : 1024;
  FUZZ_REQUIRE(n == StrtokCount(std::string(textArg, limited).c_str(), limited, delimiters.data()));
  for (int32_t i = 0; i < n; ++i) FUZZ_REQUIRE(list[i] && std::strlen(list[i]) <= limited);
  text::FreeList(&list, n);
  FUZZ_REQUIRE(list == nullptr);
  return 0;
}
