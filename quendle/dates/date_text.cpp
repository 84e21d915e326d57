// date_text.cpp -- short date texts: UK day/month/year to ISO YYYYMMDD and
// back. The texts come from users; anything but the expected shape gives null.
#include <cstdint>
#include <cstring>

#include "frame/bytestring.h"
#include "quendle.h"

namespace dates {
namespace {

constexpr size_t kLongestUkText = 10;

struct UkDate {
  int64_t day;
  int64_t month;
  int64_t year;
};

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '/' || c == '-' || c == '\\'; }

// The leading decimal number of a piece as the C library's atoi reads it
// (blanks, a sign, digits); 0 when there is none. Pieces are short enough
// that the value cannot overflow.
int64_t LeadingNumber(const char *piece, size_t length) {
  size_t i = 0;
  while (i < length && IsSpace(piece[i])) ++i;
  bool negative = false;
  if (i < length && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  int64_t value = 0;
  while (i < length && IsDigit(piece[i])) value = value * 10 + (piece[i++] - '0');
  return negative ? -value : value;
}

// Day, month and year of a UK date text whose length lies in minLength ..
// maxLength: pieces between separators whose leading number is above zero
// count, exactly three of them, the day 1..31 and the month 1..12.
bool ReadUkDate(const char *text, size_t minLength, size_t maxLength, UkDate *date) {
  if (!text) return false;
  size_t length = strnlen(text, maxLength + 1);
  if (length < minLength || length > maxLength) return false;
  int64_t numbers[4];
  int count = 0;
  size_t at = 0;
  while (at < length && count < 4) {
    while (at < length && IsSeparator(text[at])) ++at;
    size_t start = at;
    while (at < length && !IsSeparator(text[at])) ++at;
    if (at == start) break;
    int64_t value = LeadingNumber(text + start, at - start);
    if (value > 0) numbers[count++] = value;
  }
  if (count != 3) return false;
  *date = UkDate{numbers[0], numbers[1], numbers[2]};
  return date->day >= 1 && date->day <= 31 && date->month >= 1 && date->month <= 12;
}

void WriteTwoDigits(char *out, int64_t value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace
}  // namespace dates

QUENDLE_API ByteString QCALL UKShortToISODate(const char *text) {
  dates::UkDate date;
  if (!dates::ReadUkDate(text, 5, 8, &date)) return nullptr;
  char iso[8];
  std::memcpy(iso, date.year < 51 ? "20" : "19", 2);
  // One digit is padded; a longer year gives its first two digits.
  int64_t leading = date.year;
  while (leading >= 100) leading /= 10;
  dates::WriteTwoDigits(iso + 2, leading);
  dates::WriteTwoDigits(iso + 4, date.month);
  dates::WriteTwoDigits(iso + 6, date.day);
  return frame::NewBinaryString(iso, sizeof iso);
}

QUENDLE_API ByteString QCALL UKToISODate(const char *text) {
  dates::UkDate date;
  if (!dates::ReadUkDate(text, 5, dates::kLongestUkText, &date)) return nullptr;
  // Four digits exactly: a longer year would not make a YYYYMMDD text.
  if (date.year < 1000 || date.year > 9999) return nullptr;
  char iso[8];
  dates::WriteTwoDigits(iso, date.year / 100);
  dates::WriteTwoDigits(iso + 2, date.year % 100);
  dates::WriteTwoDigits(iso + 4, date.month);
  dates::WriteTwoDigits(iso + 6, date.day);
  return frame::NewBinaryString(iso, sizeof iso);
}

QUENDLE_API ByteString QCALL ISOToUKDate(const char *text) {
  if (!text || strnlen(text, 9) != 8) return nullptr;
  for (int i = 0; i < 8; ++i)
    if (!dates::IsDigit(text[i])) return nullptr;
  // No range check: the digits are moved, not read.
  const char uk[10] = {text[6], text[7], '/', text[4], text[5], '/', text[0], text[1], text[2], text[3]};
  return frame::NewBinaryString(uk, sizeof uk);
}
