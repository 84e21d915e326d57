// names.cpp (Linux) -- names are UTF-8 here; the containers' code page is
// Windows-1252, converted by its table (bytes 0x80 to 0x9F are its only
// difference from the first 256 code points).
#include "platform/names.h"

#include <cstdint>

#include "paths.h"

namespace os {
namespace {

// The code points of bytes 0x80..0x9F; the five unassigned bytes stand for
// the control code of the same value, as Windows reads them.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(char32_t point, std::string *text) {
  if (point < 0x80) {
    text->push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    text->push_back(static_cast<char>(0xC0 | point >> 6));
    text->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    text->push_back(static_cast<char>(0xE0 | point >> 12));
    text->push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

}  // namespace

void TakeArguments(int *, char ***) {}

bool ToCodePage(const std::string &text, std::string *bytes) {
  bytes->clear();
  for (size_t at = 0; at < text.size();) {
    char32_t point = 0;
    if (!pixveil::NextCodePoint(text, &at, &point)) return false;
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
      bytes->push_back(static_cast<char>(point));
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32 && found < 0; ++i)
      if (kHighControls[i] == point) found = i;
    if (found < 0) return false;
    bytes->push_back(static_cast<char>(0x80 + found));
  }
  return true;
}

std::string FromCodePage(const std::string &bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    AppendUtf8(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte, &text);
  }
  return text;
}

std::string ConsoleText(const std::string &text) { return text; }

}  // namespace os
