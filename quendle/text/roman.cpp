// roman.cpp -- Roman numerals to and from 16-bit integers. Reading is
// lenient (any letter before a higher one is subtracted, runs are not
// limited); writing gives the standard form with runs of "M" for thousands.
#include <cctype>
#include <cstring>

#include "frame/bytestring.h"

namespace text {
namespace {

// The longest numeral read; a longer text is no numeral.
constexpr size_t kLongestNumeral = 256;
constexpr int kLargestWritten = 10000;

int LetterValue(char upper) {
  switch (upper) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

// Place in the subtraction order, the first lowest; -1 for any other byte.
int LetterRank(char upper) {
  const char *order = "IVXLCDM";
  const char *at = upper ? std::strchr(order, upper) : nullptr;
  return at ? static_cast<int>(at - order) : -1;
}

// The numeral after an optional sign, upper-cased, without spaces and tabs.
size_t Normalise(const char *numeral, char *out) {
  size_t n = 0;
  for (const char *c = numeral; *c; ++c) {
    if (*c == ' ' || *c == '\t') continue;
    out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  out[n] = '\0';
  return n;
}

// Appends the form of one decimal digit with its place's three letters.
char *WriteDigit(char *out, int digit, char one, char five, char ten) {
  if (digit == 9) {
    *out++ = one;
    *out++ = ten;
    return out;
  }
  if (digit == 4) {
    *out++ = one;
    *out++ = five;
    return out;
  }
  if (digit >= 5) {
    *out++ = five;
    digit -= 5;
  }
  while (digit-- > 0) *out++ = one;
  return out;
}

}  // namespace
}  // namespace text

QUENDLE_API int16_t QCALL RomanDigitToDecimal(uint8_t code) {
  char upper = (code >= 'a' && code <= 'z') ? static_cast<char>(code - ('a' - 'A')) : static_cast<char>(code);
  return static_cast<int16_t>(text::LetterValue(upper));
}

QUENDLE_API int16_t QCALL RomanToDecimal(const char *numeral) {
  if (!numeral || !*numeral || strnlen(numeral, text::kLongestNumeral + 1) > text::kLongestNumeral) return 0;
  const bool negative = numeral[0] == '-';
  char letters[text::kLongestNumeral + 1];
  const size_t n = text::Normalise(numeral + (negative ? 1 : 0), letters);

  size_t i = 0;
  while (i < n && letters[i] == 'M') ++i;
  int32_t total = 1000 * static_cast<int32_t>(i);
  while (i < n) {
    const int rank = text::LetterRank(letters[i]);
    if (rank < 0) return 0;
    const int value = text::LetterValue(letters[i]);
    // A missing or foreign next byte ranks lowest (and the walk then stops at it).
    const int nextRank = i + 1 < n ? text::LetterRank(letters[i + 1]) : -1;
    if (nextRank > rank) {
      total += text::LetterValue(letters[i + 1]) - value;
      i += 2;
    } else {
      total += value;
      ++i;
    }
  }
  if (negative) total = -total;
  // The host reads the low 16 bits as a signed Integer.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(total) & 0xFFFFu));
}

QUENDLE_API ByteString QCALL DecimalToRoman(int16_t value) {
  int magnitude = value < 0 ? -static_cast<int>(value) : value;
  if (magnitude == 0 || magnitude > text::kLargestWritten) return nullptr;
  // Sign, up to ten "M", then at most four letters for each lower place.
  char numeral[1 + 10 + 3 * 4];
  char *out = numeral;
  if (value < 0) *out++ = '-';
  for (int m = magnitude / 1000; m > 0; --m) *out++ = 'M';
  out = text::WriteDigit(out, magnitude / 100 % 10, 'C', 'D', 'M');
  out = text::WriteDigit(out, magnitude / 10 % 10, 'X', 'L', 'C');
  out = text::WriteDigit(out, magnitude % 10, 'I', 'V', 'X');
  return frame::NewBinaryString(numeral, static_cast<uint32_t>(out - numeral));
}
