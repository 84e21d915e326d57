// grouping.cpp -- Comma and CommaStr: numbers with thousands separators and a
// chosen number of decimals. Comma writes its double with ten decimals first;
// that text is produced here rather than by printf, whose digits for large
// values and halfway cases differ between the C libraries of the targets.
#include "text/grouping.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/bytestring.h"

namespace text {
namespace {

constexpr int kTenDecimals = 10;

// An unsigned integer of up to 1152 bits, enough for the largest double
// times 10^10; limbs are stored least significant first.
struct BigNumber {
  static constexpr int kLimbs = 36;
  uint32_t limb[kLimbs] = {};
  int used = 0;  // limbs in use; the top one is non-zero

  void Trim() {
    while (used > 0 && limb[used - 1] == 0) --used;
  }
  void MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (int i = 0; i < used; ++i) {
      uint64_t product = uint64_t{limb[i]} * factor + carry;
      limb[i] = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    if (carry) limb[used++] = static_cast<uint32_t>(carry);
  }
  void ShiftLeft(int bits) {
    int whole = bits / 32, part = bits % 32;
    for (int i = used - 1 + whole + 1; i >= 0; --i) {
      uint64_t high = i - whole >= 0 && i - whole < used ? limb[i - whole] : 0;
      uint64_t low = i - whole - 1 >= 0 && i - whole - 1 < used ? limb[i - whole - 1] : 0;
      limb[i] = part ? static_cast<uint32_t>((high << part) | (low >> (32 - part))) : static_cast<uint32_t>(high);
    }
    used += whole + 1;
    Trim();
  }
  bool Bit(int index) const {
    return index / 32 < used && ((limb[index / 32] >> (index % 32)) & 1u);
  }
  bool AnyBitBelow(int index) const {
    for (int i = 0; i < index; ++i)
      if (Bit(i)) return true;
    return false;
  }
  void ShiftRight(int bits) {
    int whole = bits / 32, part = bits % 32;
    if (whole >= used) {
      used = 0;
      return;
    }
    for (int i = 0; i < used - whole; ++i) {
      uint64_t low = limb[i + whole];
      uint64_t high = i + whole + 1 < used ? limb[i + whole + 1] : 0;
      limb[i] = static_cast<uint32_t>(((high << 32) | low) >> part);
    }
    used -= whole;
    Trim();
  }
  // Divides in place and gives the remainder.
  uint32_t DivideSmall(uint32_t divisor) {
    uint64_t rest = 0;
    for (int i = used - 1; i >= 0; --i) {
      uint64_t current = (rest << 32) | limb[i];
      limb[i] = static_cast<uint32_t>(current / divisor);
      rest = current % divisor;
    }
    Trim();
    return static_cast<uint32_t>(rest);
  }
};

// Decimal digits of n, most significant first, at least minDigits of them.
size_t WriteDigits(BigNumber n, size_t minDigits, char *out) {
  char reversed[360];
  size_t count = 0;
  while (n.used > 0) {
    uint32_t chunk = n.DivideSmall(1000000000u);
    for (int i = 0; i < 9; ++i, chunk /= 10) reversed[count++] = static_cast<char>('0' + chunk % 10);
  }
  while (count > 0 && reversed[count - 1] == '0') --count;
  while (count < minDigits) reversed[count++] = '0';
  for (size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t CopyAtMost(char *area, const char *text, size_t length) {
  if (length > kGroupedMax) length = kGroupedMax;
  std::memcpy(area, text, length);
  area[length] = '\0';
  return length;
}

}  // namespace

size_t FormatTenDecimals(double value, char *area) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int exponent = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= uint64_t{1} << 52;

  // scaled = mantissa * 2^exponent * 10^10, rounded to an integer.
  BigNumber scaled;
  scaled.limb[0] = static_cast<uint32_t>(mantissa);
  scaled.limb[1] = static_cast<uint32_t>(mantissa >> 32);
  scaled.used = 2;
  scaled.Trim();
  for (int i = 0; i < kTenDecimals; ++i) scaled.MultiplyAdd(10, 0);
  if (exponent >= 0) {
    scaled.ShiftLeft(exponent);
  } else {
    int drop = -exponent;
    bool half = scaled.Bit(drop - 1);
    bool aboveHalf = half && scaled.AnyBitBelow(drop - 1);
    scaled.ShiftRight(drop);
    if (half && (aboveHalf || scaled.Bit(0))) scaled.MultiplyAdd(1, 1);
  }

  size_t length = 0;
  if (bits >> 63) area[length++] = '-';
  char digits[360];
  size_t count = WriteDigits(scaled, kTenDecimals + 1, digits);
  size_t whole = count - kTenDecimals;
  std::memcpy(area + length, digits, whole);
  length += whole;
  area[length++] = '.';
  std::memcpy(area + length, digits + whole, kTenDecimals);
  length += kTenDecimals;
  area[length] = '\0';
  return length;
}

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
  char number[text::kGroupedMax + 1];
  text::FormatTenDecimals(value, number);
  char grouped[text::kGroupedMax + 1];
  if (!text::GroupThousands(number, grouped, decimals) || grouped[0] == '\0') return nullptr;
  return frame::NewTextString(grouped);
}

QUENDLE_API ByteString QCALL CommaStr(const char *number, int16_t decimals) {
  if (!number || number[0] == '\0' || strnlen(number, text::kGroupedMax + 1) > text::kGroupedMax) return nullptr;
  char grouped[text::kGroupedMax + 1];
  if (!text::GroupThousands(number, grouped, decimals)) return nullptr;
  return frame::NewTextString(grouped);
}
