// paths.cpp -- directory and name parts of the driver's pattern.
#include "paths.h"

#include "platform/files.h"
#include "platform/names.h"

namespace pixveil {

std::string DirectoryPart(const std::string &path) {
  if (path.empty()) return "missing";
  if (path.size() >= kMaxPath) return std::string();
  std::string result;
  size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos) cut = path.find_last_of('/');
  if (cut != std::string::npos)
    result = path.substr(0, cut + 1);
  else if (path.find(':') != std::string::npos)
    result = path;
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
  if (path.size() == 2 && path[1] == ':') return path;
  if (path.back() == '\\' || path.back() == '/') return path;
  return CutToPath(path + os::kPathSeparator);
}

std::string CutToPath(const std::string &text) {
  return text.size() > kMaxPath ? text.substr(0, kMaxPath) : text;
}

std::string VisibleName(const std::string &name) {
  std::string shown;
  shown.reserve(name.size());
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      shown.push_back('^');
      shown.push_back(static_cast<char>(byte ^ 0x40));
    } else {
      shown.push_back(c);
    }
  }
  return os::ConsoleText(shown);
}

bool NextCodePoint(const std::string &text, size_t *at, char32_t *point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || *at + length > text.size()) return false;
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) return false;
    value = value << 6 | (byte(*at + i) & 0x3F);
  }
  static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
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
  std::string bytes;
  return os::ToCodePage(name, &bytes) ? bytes : name;
}

std::string NameFromStored(const std::string &stored) {
  if (IsAscii(stored) || IsUtf8(stored)) return stored;
  return os::FromCodePage(stored);
}

}  // namespace pixveil
