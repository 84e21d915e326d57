// Fuzzes the IPv4 text readers with arbitrary bytes: the first zero byte (or
// the middle) cuts the input into an address and a network or pattern text,
// each in a heap block of its exact size. The readers must stay inside their
// texts, the matchers answer 0 or 255, and every address read back is one
// LongToIP writes again as the same value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "fuzz_check.h"
#include "text/ipv4.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  fuzz::TwoTexts texts(data, size);
  const char *first = texts.first;
  const char *second = texts.second;

  for (const char *text : {first, second}) {
    double value = IPToLong(text);
    FUZZ_REQUIRE(value >= 0 && value <= 4294967295.0);
    FUZZ_REQUIRE(value == static_cast<double>(text::ParseIPv4(text)));
    ByteString dotted = LongToIP(value);
    FUZZ_REQUIRE(dotted != nullptr);
    FUZZ_REQUIRE(IPToLong(dotted) == value);
    platform::FreeString(dotted);
  }

  int32_t cidr = MatchCIDR(first, second);
  FUZZ_REQUIRE(cidr == 0 || cidr == 255);
  int32_t pattern = IPMatch(second, first);
  FUZZ_REQUIRE(pattern == 0 || pattern == 255);
  // "*" and "*.*.*.*" both match exactly the texts of four parts, and each of
  // those matches itself taken as a pattern.
  int32_t fourParts = IPMatch("*", first);
  FUZZ_REQUIRE(fourParts == IPMatch("*.*.*.*", first));
  if (fourParts == 255) FUZZ_REQUIRE(IPMatch(first, first) == 255);
  return 0;
}
