// paths.cpp -- directory and name parts of the driver's pattern.
#include "paths.h"

#include "platform/files.h"
#include "platform/names.h"

namespace pixveil {

std::string DirectoryPart(const std::string &path) {
  if (path.empty()) return "missing";
  if (path.size() >= kMaxPath) return std::string();
  std::string result;
  // A backslash wins: a slash counts only when the path has no backslash, so "a/b\c/d" is cut
  // after the backslash, giving "a/b".
  size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos) cut = path.find_last_of('/');
  if (cut != std::string::npos)
    result = path.substr(0, cut + 1);
  else if (path.find(':') != std::string::npos)
    result = path;
  // Drive forms of two or three bytes keep their end: "C:" and "C:\" come back as they are, while
  // "D:\dir\" loses its trailing separator and becomes "D:\dir".
  if (result.size() < 4 && result.size() >= 2 && result[1] == ':') return result;
  if (result == "\\" || result == "/") return result;
  while (!result.empty() && result.back() == '\\') result.pop_back();
  while (!result.empty() && result.back() == '/') result.pop_back();
  return result;
}

std::string NamePart(const std::string &path) {
  if (path.empty() || path == "." || path == "..") return std::string();
  size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos) cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string AddSeparator(const std::string &path) {
  if (path.empty()) return path;
  // A bare drive such as "C:" gets no separator, which would turn it into that drive's root.
  if (path.size() == 2 && path[1] == ':') return path;
  if (path.back() == '\\' || path.back() == '/') return path;
  // The cut means a path already at 260 bytes comes back unchanged, without its separator.
  return CutToPath(path + os::kPathSeparator);
}

std::string CutToPath(const std::string &text) {
  return text.size() > kMaxPath ? text.substr(0, kMaxPath) : text;
}

namespace {

// The character at *at (advanced past it): a code point, or a byte that is
// not part of UTF-8 taken as the code point of its value. *length gets the
// bytes it took.
char32_t NextCharacter(const std::string &text, size_t *at, size_t *length) {
  const size_t start = *at;
  char32_t point = 0;
  // A byte that starts no valid sequence is taken alone as its own value, so a stray 0x9B counts
  // as C1 and the scan always advances.
  if (!NextCodePoint(text, at, &point)) {
    point = static_cast<unsigned char>(text[start]);
    *at = start + 1;
  }
  *length = *at - start;
  return point;
}

bool IsC0OrDelete(char32_t point) { return point < 0x20 || point == 0x7F; }
bool IsC1(char32_t point) { return point >= 0x80 && point < 0xA0; }

}  // namespace

std::string VisibleName(const std::string &name) {
  std::string shown;
  shown.reserve(name.size());
  for (size_t at = 0, length = 0; at < name.size();) {
    const size_t start = at;
    const char32_t point = NextCharacter(name, &at, &length);
    if (IsC1(point)) shown += "M-";
    if (IsC0OrDelete(point) || IsC1(point)) {
      shown.push_back('^');
      // Clearing bit 7 and flipping bit 6 gives the caret letter: ESC 0x1B gives '[', DEL 0x7F
      // gives '?', and C1 0x9B gives '[' after "M-".
      shown.push_back(static_cast<char>((point & 0x7F) ^ 0x40));
    } else {
      // Other characters are copied as their original bytes, invalid ones included.
      shown.append(name, start, length);
    }
  }
  return os::ConsoleText(shown);
}

bool HasControlCharacter(const std::string &name) {
  for (size_t at = 0, length = 0; at < name.size();) {
    const char32_t point = NextCharacter(name, &at, &length);
    if (IsC0OrDelete(point) || IsC1(point)) return true;
  }
  return false;
}

bool NextCodePoint(const std::string &text, size_t *at, char32_t *point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  // The count comes from the lead byte's high bits: 110 gives 2, 1110 gives 3, 11110 gives 4; a
  // continuation byte or a lead of 0xF8 and above gives 0.
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || *at + length > text.size()) return false;
  // The mask keeps the lead's payload bits: for 2 bytes 0x7F >> 2 = 0x1F leaves 5 bits, for 3 it
  // leaves 4, for 4 it leaves 3.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) return false;
    value = value << 6 | (byte(*at + i) & 0x3F);
  }
  static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms fail here: C0 80 decodes to 0, below the 0x80 a two-byte sequence must reach.
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *at += length;
  *point = value;
  return true;
}

namespace {

bool IsUtf8(const std::string &text) {
  char32_t point = 0;
  for (size_t at = 0; at < text.size();)
    if (!NextCodePoint(text, &at, &point)) return false;
  return true;
}

bool IsAscii(const std::string &text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string StoredName(const std::string &name) {
  // Code-page bytes that happen to be UTF-8 too would be read back as UTF-8:
  // "Ã©.txt" would come back as "é.txt". Such a name is stored as UTF-8.
  std::string bytes;
  // When some character has no code-page form, ToCodePage fails and the UTF-8 name is stored.
  return os::ToCodePage(name, &bytes) && NameFromStored(bytes) == name ? bytes : name;
}

std::string NameFromStored(const std::string &stored) {
  if (IsAscii(stored) || IsUtf8(stored)) return stored;
  return os::FromCodePage(stored);
}

}  // namespace pixveil
