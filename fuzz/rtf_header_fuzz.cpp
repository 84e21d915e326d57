// Fuzzes the RTF header scanner with arbitrary documents: a header, when
// there is one, is a prefix of the document after its leading blanks that
// stops before the end, and its length is reported exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const fuzz::InputText input(data, size);
  const char *document = input.get();

  int32_t length = -1;
  ByteString header = RTFGetHeader(document, &length);
  const char *start = document + std::strspn(document, "\t ");
  if (!header) {
    FUZZ_REQUIRE(length == 0);
  } else {
    const uint32_t got = frame::ByteStringLength(header);
    FUZZ_REQUIRE(static_cast<uint32_t>(length) == got);
    FUZZ_REQUIRE(got >= 6 && got < std::strlen(start));
    FUZZ_REQUIRE(std::memcmp(header, start, got) == 0);
  }
  platform::FreeString(header);
  return 0;
}
