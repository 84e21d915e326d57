// Fuzzes the URL and Base64 decoders and the numeric-text unpacker with
// arbitrary text, and checks the encoders' round trips on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"

namespace {

std::string Bytes(ByteString s) {
  std::string out(s ? s : "", frame::ByteStringLength(s));
  platform::FreeString(s);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const fuzz::InputText input(data, size);
  const char *t = input.get();
  const std::string text(t, input.length());

  const std::string urlDecoded = Bytes(URLDecode(t));
  FUZZ_REQUIRE(urlDecoded.size() <= text.size() && urlDecoded.find('\0') == std::string::npos);
  std::string plusAsSpace = text;
  for (char &c : plusAsSpace)
    if (c == '+') c = ' ';
  const std::string urlEncoded = Bytes(URLEncode(t));
  FUZZ_REQUIRE(urlEncoded.size() <= 3 * text.size());
  FUZZ_REQUIRE(Bytes(URLDecode(urlEncoded.c_str())) == plusAsSpace);

  int32_t length = -5;
  const std::string decoded = Bytes(DecodeString64(t, &length));
  FUZZ_REQUIRE(text.size() < 4 ? length == -5 : length == static_cast<int32_t>(decoded.size()));
  FUZZ_REQUIRE(decoded.size() <= text.size());
  for (int32_t line : {0, 4, 76}) {
    const std::string encoded = Bytes(EncodeString64(t, line));
    FUZZ_REQUIRE(text.empty() == encoded.empty());
    if (!text.empty()) FUZZ_REQUIRE(Bytes(DecodeString64(encoded.c_str(), nullptr)) == text);
  }

  ByteString variable = frame::NewTextString(t);
  const std::string filtered = Bytes(Base64Filter(&variable));
  FUZZ_REQUIRE(filtered == std::string(variable ? variable : "", frame::ByteStringLength(variable)));
  FUZZ_REQUIRE(filtered.find('=') == std::string::npos);
  platform::FreeString(variable);

  const std::string unpacked = Bytes(BitUnPack(t, 0));
  FUZZ_REQUIRE(unpacked.size() <= 2 * text.size());
  const std::string packed = Bytes(BitPack(t, 0));
  FUZZ_REQUIRE(packed.size() <= (text.size() + 1) / 2);
  if (!packed.empty()) {
    const std::string back = Bytes(BitUnPack(packed.c_str(), 0));
    FUZZ_REQUIRE(back.size() <= text.size() && text.compare(0, back.size(), back) == 0);
  }
  return 0;
}
