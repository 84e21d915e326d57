// ipv4.cpp -- IPv4 address text and 32-bit address values, and network
// matching by prefix length (MatchCIDR) and by wildcard pattern (IPMatch).
#include "text/ipv4.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/bytestring.h"
#include "text/split.h"

namespace text {
namespace {

constexpr int kMatch = 255;  // the matchers' byte-wide true
constexpr size_t kAddressTextMax = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t PrefixMask(int length) { return length >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> length); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b)
    if (UpperAscii(*a) != UpperAscii(*b)) return false;
  return *a == *b;
}

bool AllDigits(const char *text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

// count pattern characters against address characters, "?" matching any.
bool SameOrWild(const char *pattern, const char *part, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (pattern[i] != '?' && pattern[i] != part[i]) return false;
  return true;
}

// Wildcards apply only where both sides are 1 to 3 characters and the
// address part is a number; everything else matches only by being equal or
// by the pattern "*".
bool PartMatches(const char *pattern, const char *part) {
  if (SameIgnoringCase(pattern, part) || std::strcmp(pattern, "*") == 0) return true;
  size_t patternLength = std::strlen(pattern), partLength = std::strlen(part);
  if (patternLength < 1 || patternLength > 3 || partLength < 1 || partLength > 3 || !AllDigits(part, partLength))
    return false;
  const char *star = std::strchr(pattern, '*');
  if (!star) return patternLength == partLength && SameOrWild(pattern, part, partLength);
  if (star == pattern) {
    // "*" then the part's last characters, matched from the right.
    size_t tailLength = patternLength - 1;
    if (std::strchr(pattern + 1, '*') || tailLength > partLength) return false;
    return SameOrWild(pattern + 1, part + partLength - tailLength, tailLength);
  }
  // The part's first characters, then "*" and whatever: only the start counts.
  size_t headLength = static_cast<size_t>(star - pattern);
  return headLength <= partLength && SameOrWild(pattern, part, headLength);
}

}  // namespace

uint32_t ParseIPv4(const char *text) {
  if (frame::IsEmptyText(text)) return 0;
  size_t points = 0;
  size_t length = 0;
  for (; text[length]; ++length)
    if (text[length] == '.') ++points;
  if (points != 3) return 0;

  uint32_t result = 0;
  int shift = 0;
  uint32_t part = 0;
  int digits = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      // A fourth digit would be dropped silently; such a text is no address.
      if (++digits > 3) return 0;
      part = part * 10 + static_cast<uint32_t>(c - '0');
    }
    if (c == '.' || c == ' ' || i == length - 1) {
      shift += 8;
      if (shift > 32 || part > 255) return 0;
      result += part << (32 - shift);
      part = 0;
      digits = 0;
    }
  }
  return result;
}

bool LooksLikeIPv4(const char *text) {
  if (!text) return true;
  int points = 0;
  int digits = 0;
  bool partHasCharacters = false;
  for (size_t i = 0; text[i]; ++i) {
    if (i >= kAddressTextMax) return false;
    char c = text[i];
    if (IsDigit(c)) {
      if (++digits > 3) return false;
      partHasCharacters = true;
    } else if (c == '.') {
      if (++points > 3 || !partHasCharacters) return false;
      digits = 0;
      partHasCharacters = false;
    } else if (c == '?' || c == '*') {
      partHasCharacters = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace text

QUENDLE_API double QCALL IPToLong(const char *address) { return text::ParseIPv4(address); }

QUENDLE_API ByteString QCALL LongToIP(double value) {
  // The low 32 bits of the value truncated toward zero, also for values
  // beyond any integer type; NaN and infinities have none and give 0.
  double low = std::fmod(std::trunc(value), 4294967296.0);
  if (std::isnan(low)) low = 0;
  if (low < 0) low += 4294967296.0;
  uint32_t address = static_cast<uint32_t>(low);
  char dotted[16];
  std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                address & 0xFF);
  return frame::NewTextString(dotted);
}

QUENDLE_API int32_t QCALL MatchCIDR(const char *address, const char *network) {
  if (!text::LooksLikeIPv4(address) || !network) return 0;
  const char *slash = std::strchr(network, '/');
  if (!slash || slash == network || slash - network > 15) return 0;

  char base[16];
  const char *first = network;
  const char *last = slash;
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  std::memcpy(base, first, static_cast<size_t>(last - first));
  base[last - first] = '\0';
  if (!text::LooksLikeIPv4(base)) return 0;

  const char *digits = slash + 1;
  while (*digits == ' ' || *digits == '\t') ++digits;
  int length = 0;
  for (; *digits >= '0' && *digits <= '9' && length <= 32; ++digits) length = length * 10 + (*digits - '0');
  if (length < 1 || length > 32) return 0;

  uint32_t mask = text::PrefixMask(length);
  return (text::ParseIPv4(base) & mask) == (text::ParseIPv4(address) & mask) ? text::kMatch : 0;
}

QUENDLE_API int32_t QCALL IPMatch(const char *pattern, const char *address) {
  char **patternParts = nullptr;
  char **addressParts = nullptr;
  int32_t patternCount = text::SplitToList(frame::TextOrEmpty(pattern), &patternParts, ".");
  int32_t addressCount = text::SplitToList(frame::TextOrEmpty(address), &addressParts, ".");
  // A shorter pattern looks only at the address's first parts ("192.168").
  bool match = patternParts && addressParts && patternCount >= 1 && patternCount <= 4 && addressCount == 4;
  for (int32_t i = 0; match && i < patternCount; ++i) match = text::PartMatches(patternParts[i], addressParts[i]);
  text::FreeList(&patternParts, patternCount);
  text::FreeList(&addressParts, addressCount);
  return match ? text::kMatch : 0;
}
