// number_text.cpp -- exact fixed-point text of a double. The value is an
// integer times a power of two, so value x 10^decimals is worked out exactly
// in a small big number and rounded once: no digit depends on the platform.
#include "frame/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace frame {
namespace {

// An unsigned integer of up to kLimbs 32-bit limbs, least significant first:
// enough for the largest double times 10^12 (1024 + 40 bits).
constexpr int kLimbs = 36;

struct BigNumber {
  uint32_t limb[kLimbs] = {};
  int used = 0;  // limbs in use; the top one is not zero
};

void Trim(BigNumber *n) {
  while (n->used > 0 && n->limb[n->used - 1] == 0) --n->used;
}

void MultiplySmall(BigNumber *n, uint32_t factor) {
  uint64_t carry = 0;
  for (int i = 0; i < n->used; ++i) {
    uint64_t product = uint64_t{n->limb[i]} * factor + carry;
    n->limb[i] = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry) n->limb[n->used++] = static_cast<uint32_t>(carry);
}

void ShiftLeft(BigNumber *n, int bits) {
  int whole = bits / 32, part = bits % 32;
  for (int i = n->used - 1 + whole + 1; i >= 0; --i) {
    uint64_t high = i - whole >= 0 && i - whole < n->used ? n->limb[i - whole] : 0;
    uint64_t low = part && i - whole - 1 >= 0 && i - whole - 1 < n->used ? n->limb[i - whole - 1] : 0;
    n->limb[i] = static_cast<uint32_t>((high << part) | (part ? low >> (32 - part) : 0));
  }
  n->used += whole + 1;
  Trim(n);
}

bool BitSet(const BigNumber &n, int bit) {
  return bit / 32 < n.used && (n.limb[bit / 32] >> (bit % 32)) & 1u;
}

bool AnyBitBelow(const BigNumber &n, int bit) {
  for (int i = 0; i < bit / 32 && i < n.used; ++i)
    if (n.limb[i]) return true;
  return bit % 32 && bit / 32 < n.used && (n.limb[bit / 32] & ((1u << (bit % 32)) - 1));
}

// n / 2^bits rounded to the nearest integer, halves to even.
void ShiftRightRounded(BigNumber *n, int bits) {
  bool half = BitSet(*n, bits - 1);
  bool sticky = AnyBitBelow(*n, bits - 1);
  int whole = bits / 32, part = bits % 32;
  BigNumber q;
  for (int i = 0; i + whole < n->used; ++i) {
    uint64_t low = n->limb[i + whole];
    uint64_t high = part && i + whole + 1 < n->used ? n->limb[i + whole + 1] : 0;
    q.limb[i] = static_cast<uint32_t>((low >> part) | (high << (32 - part)));
    q.used = i + 1;
  }
  Trim(&q);
  if (half && (sticky || (q.used && (q.limb[0] & 1u)))) {
    int i = 0;
    while (i < q.used && ++q.limb[i] == 0) ++i;
    if (i == q.used) q.limb[q.used++] = 1;
  }
  *n = q;
}

uint32_t DivideSmall(BigNumber *n, uint32_t divisor) {
  uint64_t rest = 0;
  for (int i = n->used - 1; i >= 0; --i) {
    uint64_t current = (rest << 32) | n->limb[i];
    n->limb[i] = static_cast<uint32_t>(current / divisor);
    rest = current % divisor;
  }
  Trim(n);
  return static_cast<uint32_t>(rest);
}

// The decimal digits of n, most significant first, at least minDigits of
// them (leading zeros added); returns their count.
size_t WriteDigits(BigNumber n, size_t minDigits, char *out) {
  char reversed[kFixedTextSize];
  size_t count = 0;
  while (n.used > 0) {
    uint32_t group = DivideSmall(&n, 1000000000u);
    for (int i = 0; i < 9; ++i, group /= 10) reversed[count++] = static_cast<char>('0' + group % 10);
  }
  while (count > minDigits && reversed[count - 1] == '0') --count;
  while (count < minDigits) reversed[count++] = '0';
  for (size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

}  // namespace

size_t WriteFixed(double value, int decimals, char *out) {
  if (!std::isfinite(value)) return 0;
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxFixedDecimals) decimals = kMaxFixedDecimals;
  char *at = out;
  if (std::signbit(value)) *at++ = '-';
  // |value| = mantissa * 2^exponent exactly, so value * 10^decimals is exact below.
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value), &exponent);
  uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  BigNumber scaled;
  scaled.limb[0] = static_cast<uint32_t>(mantissa);
  scaled.limb[1] = static_cast<uint32_t>(mantissa >> 32);
  scaled.used = 2;
  Trim(&scaled);
  for (int i = 0; i < decimals; ++i) MultiplySmall(&scaled, 10u);
  if (exponent >= 0)
    ShiftLeft(&scaled, exponent);
  else if (-exponent > 32 * scaled.used + 1)
    scaled.used = 0;  // below half a unit of the last decimal
  else
    ShiftRightRounded(&scaled, -exponent);
  auto places = static_cast<size_t>(decimals);
  char digits[kFixedTextSize];
  size_t count = WriteDigits(scaled, places + 1, digits);
  std::memcpy(at, digits, count - places);
  at += count - places;
  if (places > 0) {
    *at++ = '.';
    std::memcpy(at, digits + count - places, places);
    at += places;
  }
  return static_cast<size_t>(at - out);
}

std::string FixedText(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[kFixedTextSize];
  return std::string(text, WriteFixed(value, decimals, text));
}

}  // namespace frame
