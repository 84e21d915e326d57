// Fuzzes Replace, ReplaceChar, the case changes and the tail searches
// against plain reference loops: the input is cut at its zero bytes into a
// text, a sought text and a replacement, each in a block of exactly its size.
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

// Every occurrence replaced, left to right, each search going on after the
// last occurrence.
std::string ReferenceReplace(const std::string &text, const std::string &sought, const std::string &replacement) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, from)) {
    out += text.substr(from, at - from) + replacement;
    from = at + sought.size();
  }
  return out + text.substr(from);
}

std::string Folded(std::string text, char from, char to) {
  for (char &c : text)
    if (c >= from && c <= static_cast<char>(from + 25)) c = static_cast<char>(c - from + to);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const fuzz::TwoTexts textAndRest(data, size);
  const std::string text = textAndRest.first;
  const std::string rest = textAndRest.second;
  const fuzz::TwoTexts soughtAndReplacement(reinterpret_cast<const uint8_t *>(rest.data()), rest.size());
  const char *t = textAndRest.first;
  const char *s = soughtAndReplacement.first, *r = soughtAndReplacement.second;
  const std::string sought = s, replacement = r;

  // Replace gives null for an empty text or result, the text for no sought text.
  std::string expected = text.empty() ? "" : sought.empty() ? text : ReferenceReplace(text, sought, replacement);
  ByteString replaced = Replace(t, s, r);
  FUZZ_REQUIRE((replaced == nullptr) == expected.empty());
  FUZZ_REQUIRE(Bytes(replaced) == expected);

  expected = text;
  if (!sought.empty() && !replacement.empty())
    for (char &c : expected)
      if (c == sought[0]) c = replacement[0];
  FUZZ_REQUIRE(Bytes(ReplaceChar(t, s, r)) == expected);

  FUZZ_REQUIRE(Bytes(LowerStr(t)) == Folded(text, 'A', 'a'));
  FUZZ_REQUIRE(Bytes(UpperStr(t)) == Folded(text, 'a', 'A'));

  if (!sought.empty()) {
    const size_t first = text.find(sought), last = text.rfind(sought);
    FUZZ_REQUIRE(Bytes(MidStrStr(t, s, 0)) == (first == std::string::npos ? "" : text.substr(first)));
    FUZZ_REQUIRE(Bytes(MidStrStr(t, s, 1)) == (last == std::string::npos ? "" : text.substr(last)));
  }
  return 0;
}
