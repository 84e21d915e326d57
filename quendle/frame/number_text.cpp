// number_text.cpp -- exact fixed-point text of a double. The value is an
// integer times a power of two, so value x 10^decimals is worked out exactly
// in a small big-number and rounded once: no digit depends on the platform.
#include "frame/number_text.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace frame {
namespace {

// Little-endian 32-bit limbs of a non-negative integer.
using BigInt = std::vector<uint32_t>;

void MultiplySmall(BigInt &n, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t &limb : n) {
    uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry) n.push_back(static_cast<uint32_t>(carry));
}

void ShiftLeft(BigInt &n, uint32_t bits) {
  uint32_t limbs = bits / 32, rest = bits % 32;
  if (rest) {
    uint32_t carry = 0;
    for (uint32_t &limb : n) {
      uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry) n.push_back(carry);
  }
  n.insert(n.begin(), limbs, 0u);
}

bool BitSet(const BigInt &n, uint32_t bit) {
  uint32_t limb = bit / 32;
  return limb < n.size() && ((n[limb] >> (bit % 32)) & 1u);
}

bool AnyBitBelow(const BigInt &n, uint32_t bit) {
  for (uint32_t i = 0; i < bit; ++i)
    if (BitSet(n, i)) return true;
  return false;
}

// n / 2^bits, rounded to nearest with ties to even.
BigInt ShiftRightRounded(const BigInt &n, uint32_t bits) {
  if (bits == 0) return n;
  BigInt q;
  uint32_t limbs = bits / 32, rest = bits % 32;
  for (size_t i = limbs; i < n.size(); ++i) {
    uint64_t pair = n[i] | (i + 1 < n.size() ? static_cast<uint64_t>(n[i + 1]) << 32 : 0);
    q.push_back(static_cast<uint32_t>(pair >> rest));
  }
  bool half = BitSet(n, bits - 1);
  bool aboveHalf = half && AnyBitBelow(n, bits - 1);
  bool odd = !q.empty() && (q[0] & 1u);
  if (aboveHalf || (half && odd)) {
    if (q.empty()) q.push_back(0);
    size_t i = 0;
    while (i < q.size() && ++q[i] == 0) ++i;
    if (i == q.size()) q.push_back(1);
  }
  return q;
}

// Decimal digits of n, most significant first; "0" for zero.
std::string DecimalDigits(BigInt n) {
  std::string reversed;
  while (!n.empty()) {
    uint64_t remainder = 0;
    for (size_t i = n.size(); i-- > 0;) {
      uint64_t current = (remainder << 32) | n[i];
      n[i] = static_cast<uint32_t>(current / 10);
      remainder = current % 10;
    }
    reversed.push_back(static_cast<char>('0' + remainder));
    while (!n.empty() && n.back() == 0) n.pop_back();
  }
  if (reversed.empty()) reversed = "0";
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::string FixedText(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  bool negative = std::signbit(value);
  if (std::isinf(value)) return negative ? "-inf" : "inf";
  if (decimals < 0) decimals = 0;
  int exponent = 0;
  // mantissa x 2^(exponent - 53) is the value's magnitude, mantissa a 53-bit integer.
  double fraction = std::frexp(std::fabs(value), &exponent);
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  int shift = exponent - 53;
  BigInt n{static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32)};
  for (int i = 0; i < decimals; ++i) MultiplySmall(n, 10);
  if (shift >= 0)
    ShiftLeft(n, static_cast<uint32_t>(shift));
  else
    n = ShiftRightRounded(n, static_cast<uint32_t>(-shift));
  while (!n.empty() && n.back() == 0) n.pop_back();
  std::string digits = DecimalDigits(n);
  if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits.substr(0, digits.size() - decimals);
  if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
  return text;
}

}  // namespace frame
