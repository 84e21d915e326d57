// grouping.cpp -- Comma and CommaStr: numbers with thousands separators and a
// chosen number of decimals. Comma writes its double with ten decimals first,
// through the library's own fixed-point writer rather than printf, whose
// digits for large values and halfway cases differ between the targets.
#include "text/grouping.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/bytestring.h"
#include "frame/number_text.h"

namespace text {
namespace {

constexpr int kTenDecimals = 10;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t CopyAtMost(char *area, const char *text, size_t length) {
  if (length > kGroupedMax) length = kGroupedMax;
  std::memcpy(area, text, length);
  area[length] = '\0';
  return length;
}

}  // namespace

char *GroupThousands(const char *text, char *area, int decimals) {
  while (IsBlank(*text)) ++text;
  if (*text == '\0') return nullptr;
  area[0] = '\0';
  size_t keep = decimals < 0 ? 0 : static_cast<size_t>(decimals);
  size_t length = std::strlen(text);
  const char *point = std::strchr(text, '.');
  size_t pointAt = point ? static_cast<size_t>(point - text) + 1 : 0;  // 1-based, 0 for none

  // Three digits or fewer before the point need no separator.
  if ((pointAt >= 1 && pointAt <= 4) || (pointAt == 0 && length <= 3)) {
    size_t copied = length;
    if (pointAt != 0) {
      if (keep == 0)
        copied = pointAt - 1;
      else if (pointAt + keep <= length)
        copied = pointAt + keep;
    }
    CopyAtMost(area, text, copied);
    return area;
  }

  size_t integerLength = pointAt ? pointAt - 1 : length;
  size_t out = 0;
  const char *digits = text;
  if (*digits == '-' || *digits == '+') {
    area[out++] = *digits++;
    --integerLength;
  }
  size_t grouped = integerLength + (integerLength - 1) / 3;
  if (out + grouped > kGroupedMax) return nullptr;
  for (size_t i = 0; i < integerLength; ++i) {
    if (i != 0 && (integerLength - i) % 3 == 0) area[out++] = ',';
    area[out++] = digits[i];
  }
  size_t fraction = pointAt ? length - pointAt : 0;
  if (keep > 0 && fraction > 0) {
    if (fraction > keep) fraction = keep;
    if (out + 1 + fraction > kGroupedMax) fraction = out + 1 < kGroupedMax ? kGroupedMax - out - 1 : 0;
    if (fraction > 0) {
      area[out++] = '.';
      std::memcpy(area + out, point + 1, fraction);
      out += fraction;
    }
  }
  area[out] = '\0';
  return area;
}

}  // namespace text

QUENDLE_API ByteString QCALL Comma(double value, int16_t decimals) {
  if (!std::isfinite(value)) return nullptr;
  std::string number = frame::FixedText(value, text::kTenDecimals);
  char grouped[text::kGroupedMax + 1];
  if (!text::GroupThousands(number.c_str(), grouped, decimals) || grouped[0] == '\0') return nullptr;
  return frame::NewTextString(grouped);
}

QUENDLE_API ByteString QCALL CommaStr(const char *number, int16_t decimals) {
  if (!number || number[0] == '\0' || strnlen(number, text::kGroupedMax + 1) > text::kGroupedMax) return nullptr;
  char grouped[text::kGroupedMax + 1];
  if (!text::GroupThousands(number, grouped, decimals)) return nullptr;
  return frame::NewTextString(grouped);
}
