// Fuzzes the Roman-numeral reader and the bracket scanners with arbitrary
// text, and checks that they agree with one another.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "text/brackets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  // InputText copies the input up to its first zero byte into an exact-size block, so a read past
  // the terminator is caught by AddressSanitizer.
  const fuzz::InputText input(data, size);
  const char *t = input.get();
  const size_t n = input.length();

  const int16_t value = RomanToDecimal(t);
  // Any text longer than 256 characters must read as 0.
  if (n > 256) FUZZ_REQUIRE(value == 0);
  // A non-zero value within ±10000 must survive DecimalToRoman and read back as the same value.
  if (value != 0 && value >= -10000 && value <= 10000) {
    ByteString numeral = DecimalToRoman(value);
    FUZZ_REQUIRE(numeral != nullptr && RomanToDecimal(numeral) == value);
    platform::FreeString(numeral);
  }

  // Start positions run to one past the terminator, capped at 64.
  for (size_t position = 0; position <= n + 1 && position < 64; ++position) {
    const int32_t at = static_cast<int32_t>(position);
    const int32_t closing = FindClosingBracket(t, at);
    // 0 means no closing bracket; otherwise the closing bracket lies after the start and within
    // the text.
    FUZZ_REQUIRE(closing == 0 || (closing > at && static_cast<size_t>(closing) <= n));
    ByteString whole = BracketStr(t, at, 0);
    char *inner = text::CopyBracketedPart(t, at, true);
    if (closing == 0) {
      FUZZ_REQUIRE(whole == nullptr && inner == nullptr);
    } else {
      // The whole part spans t[at-1] to t[closing-1]: at 2 and closing 5 give 4 bytes from t[1].
      FUZZ_REQUIRE(frame::ByteStringLength(whole) == static_cast<uint32_t>(closing - at + 1));
      FUZZ_REQUIRE(std::memcmp(whole, t + at - 1, frame::ByteStringLength(whole)) == 0);
      // The inner copy drops both brackets.
      FUZZ_REQUIRE(inner && std::strlen(inner) == static_cast<size_t>(closing - at - 1));
    }
    platform::FreeString(whole);
    std::free(inner);
  }
  if (n >= 2) {
    // The first two characters serve as the opening and closing bracket texts.
    const char opening[2] = {t[0], '\0'}, closing[2] = {t[1], '\0'};
    const int32_t balance = MatchBrackets(t, opening, closing);
    FUZZ_REQUIRE(balance >= -static_cast<int32_t>(n) && balance <= static_cast<int32_t>(n));
  }
  return 0;
}
