// Fuzzes the date-text readers with arbitrary text: UK dates give null or
// eight digits whose month and day are in range, ISO dates give null or the
// same eight digits moved around slashes, and a sixteen-character text of
// hexadecimal digits read as a date writes back as the same digits.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/hex.h"
#include "fuzz_check.h"

namespace {

bool AllDigits(const char *text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int TwoDigits(const char *text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

void RequireIsoDate(ByteString iso, size_t textLength, size_t longest) {
  if (!iso) return;
  FUZZ_REQUIRE(textLength >= 5 && textLength <= longest);
  FUZZ_REQUIRE(frame::ByteStringLength(iso) == 8 && AllDigits(iso, 8));
  FUZZ_REQUIRE(TwoDigits(iso + 4) >= 1 && TwoDigits(iso + 4) <= 12);
  FUZZ_REQUIRE(TwoDigits(iso + 6) >= 1 && TwoDigits(iso + 6) <= 31);
  platform::FreeString(iso);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // An exact-size copy with its terminator, so a read past it is caught.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  size_t length = std::strlen(text.data());

  RequireIsoDate(UKShortToISODate(text.data()), length, 8);
  RequireIsoDate(UKToISODate(text.data()), length, 10);

  ByteString uk = ISOToUKDate(text.data());
  FUZZ_REQUIRE((uk != nullptr) == (length == 8 && AllDigits(text.data(), 8)));
  if (uk) {
    const char expected[10] = {text[6], text[7], '/', text[4], text[5], '/', text[0], text[1], text[2], text[3]};
    FUZZ_REQUIRE(fuzz::SameBytes(uk, expected, sizeof expected));
    platform::FreeString(uk);
  }

  double serial = HexToDate(text.data());
  if (length != 16) FUZZ_REQUIRE(serial == 0.0 && !std::signbit(serial));
  bool hexDigits = length == 16;
  for (size_t i = 0; hexDigits && i < 16; ++i) hexDigits = codecs::HexDigitValue(text[i]) >= 0;
  if (hexDigits) {
    ByteString hex = DateToHex(serial);
    FUZZ_REQUIRE(frame::ByteStringLength(hex) == 16);
    for (size_t i = 0; i < 16; ++i) FUZZ_REQUIRE(hex[i] == codecs::kHexDigits[codecs::HexDigitValue(text[i])]);
    platform::FreeString(hex);
  }
  return 0;
}
