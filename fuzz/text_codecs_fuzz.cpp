// Fuzzes the URL, Base64 and hex decoders and the numeric-text unpacker with
// arbitrary text, holds the Base64 and hex decoders and the Base64 filter
// against plain character-at-a-time loops, and checks the encoders' round
// trips on the same bytes.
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

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 a character at a time: alphabet values and "=" as 64 in groups of
// four, every other character skipped, each "=" in the last two places of
// a group cutting a byte off it.
std::string ReferenceDecode64(const std::string &text) {
  std::string out;
  int group[4], filled = 0;
  for (char c : text) {
    const size_t at = kAlphabet.find(c);
    if (c == '\0' || (at == std::string::npos && c != '=')) continue;
    group[filled++] = c == '=' ? 64 : static_cast<int>(at);
    if (filled < 4) continue;
    filled = 0;
    const char bytes[3] = {static_cast<char>((group[0] << 2) | ((group[1] >> 4) & 3)),
                           static_cast<char>(((group[1] & 15) << 4) | ((group[2] >> 2) & 15)),
                           static_cast<char>(((group[2] & 3) << 6) | group[3])};
    out.append(bytes, 3 - (group[3] == 64) - (group[2] == 64));
  }
  return out;
}

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hex pair by the two-character rule: a prefix pair is 0, a blank first
// character counts as 0 and any other non-digit ends at 0, a non-digit
// second character leaves the first alone.
char ReferencePair(char first, char second) {
  const char lower = static_cast<char>(second | 0x20);
  if ((first == '0' && lower == 'x') || (first == '&' && lower == 'h')) return 0;
  int value = Digit(first);
  if (value < 0) {
    if (first != ' ' && first != '\t') return 0;
    value = 0;
  }
  return static_cast<char>(Digit(second) < 0 ? value : value * 16 + Digit(second));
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

  FUZZ_REQUIRE(text.size() < 4 || decoded == ReferenceDecode64(text));

  ByteString variable = frame::NewTextString(t);
  const std::string filtered = Bytes(Base64Filter(&variable));
  FUZZ_REQUIRE(filtered == std::string(variable ? variable : "", frame::ByteStringLength(variable)));
  std::string kept;
  for (char c : text)
    if (c == '-' || kAlphabet.find(c) != std::string::npos) kept += c;
  FUZZ_REQUIRE(filtered == kept);
  platform::FreeString(variable);

  std::string pairs;
  for (size_t i = 0; i + 1 < text.size(); i += 2) pairs += ReferencePair(text[i], text[i + 1]);
  const bool hexText = text.size() >= 2 && text.size() % 2 == 0;
  FUZZ_REQUIRE(Bytes(HexToStr(t)) == (hexText ? pairs : ""));
  // The text's bytes as hex digits, in lines of a few bytes, and back (a
  // length of 0 would read a ByteString's length, which the input has not).
  if (!text.empty()) {
    const auto line = static_cast<int16_t>(static_cast<unsigned char>(text[0]) % 20);
    std::string hex = Bytes(StrToHex(t, static_cast<int32_t>(text.size()), line));
    for (size_t at = hex.find("\r\n"); at != std::string::npos; at = hex.find("\r\n", at)) hex.erase(at, 2);
    FUZZ_REQUIRE(hex.size() == 2 * text.size());
    FUZZ_REQUIRE(Bytes(HexToStr(hex.c_str())) == text);
  }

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
