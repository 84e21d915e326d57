// Fuzzes the date-format language: the first 36 bytes are a DateFields record
// (any values, far out of range included), the rest is the format. The text
// must never pass 1024 characters, must end at its reported length, must come
// back for every format of 1..1024 characters and never for a longer one; and
// PHPDate must agree with the formatter on the same format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dates/date_format.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  dates::DateFields fields{};
  size_t fieldBytes = size < sizeof fields ? size : sizeof fields;
  std::memcpy(&fields, data, fieldBytes);

  // An exact-size copy with its terminator, so a read past it is caught.
  std::vector<char> format(data + fieldBytes, data + size);
  format.push_back('\0');
  size_t formatLength = std::strlen(format.data());

  char text[dates::kDateTextCap + 1];
  size_t length = dates::FormatDateFields(format.data(), fields, text);
  FUZZ_REQUIRE(length <= dates::kDateTextCap);
  if (formatLength == 0 || formatLength > dates::kDateTextCap) {
    FUZZ_REQUIRE(length == 0);
  } else {
    FUZZ_REQUIRE(length > 0);
    FUZZ_REQUIRE(std::strlen(text) == length);
  }

  // The same format through the export, for a serial date in range.
  double serial = 25569.0 + (static_cast<uint32_t>(fields.second) % 2414200u) / 100.0;
  dates::DateFields serialFields{};
  FUZZ_REQUIRE(dates::SerialToDateFields(serial, &serialFields));
  ByteString result = PHPDate(serial, format.data());
  if (formatLength > dates::kDateTextCap) {
    FUZZ_REQUIRE(result == nullptr);
  } else {
    FUZZ_REQUIRE(result != nullptr);
    if (formatLength > 0) {
      size_t expected = dates::FormatDateFields(format.data(), serialFields, text);
      FUZZ_REQUIRE(fuzz::SameBytes(result, text, expected));
    }
  }
  platform::FreeString(result);
  return 0;
}
