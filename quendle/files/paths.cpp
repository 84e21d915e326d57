// paths.cpp -- path texts (name part, extension, type, trailing separator)
// and full paths. Every path is worked on as a copy of at most 260
// characters; a longer one is refused (null), never cut.
#include <cstring>

#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "platform/paths.h"

namespace {

constexpr size_t kMaxPath = platform::kMaxPath;

// The extension's dot: scanning back from the end, the last "." met before
// any separator; null when a separator or the start comes first.
const char *ExtensionDot(const char *path) {
  for (size_t i = std::strlen(path); i > 0; --i) {
    char c = path[i - 1];
    if (c == '.') return path + i - 1;
    if (platform::IsPathSeparator(c)) return nullptr;
  }
  return nullptr;
}

bool EndsWithSeparator(const char *path, size_t len) { return len > 0 && platform::IsPathSeparator(path[len - 1]); }

// Whether AddTrailingSlash gives the path a separator.
bool WantsSeparator(const char *path, size_t len) {
  if (len == 0 || len >= kMaxPath || EndsWithSeparator(path, len)) return false;
  if (len >= 4) return true;
  if (len == 3) return path[1] == ':';
  return path[0] != ':' && path[1] != ':';
}

}  // namespace

QUENDLE_API ByteString QCALL GetFileName(const char *path) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path)) return nullptr;
  return frame::NewTextOrNull(files::NamePart(copy.text));
}

QUENDLE_API ByteString QCALL GetFileExt(const char *path) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path)) return nullptr;
  return frame::NewTextOrNull(ExtensionDot(copy.text));
}

QUENDLE_API ByteString QCALL FileType(const char *path) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path)) return nullptr;
  const char *dot = std::strrchr(copy.text, '.');
  return dot ? frame::NewTextOrNull(dot + 1) : nullptr;
}

QUENDLE_API ByteString QCALL AddTrailingSlash(const char *path) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path)) return nullptr;
  size_t len = std::strlen(copy.text);
  if (WantsSeparator(copy.text, len)) {
    copy.text[len] = platform::PathSeparator();
    copy.text[len + 1] = '\0';
  }
  return frame::NewTextOrNull(copy.text);
}

QUENDLE_API ByteString QCALL GetNormalisedPath(const char *path) {
  char full[kMaxPath];
  return platform::FullPathName(frame::TextOrEmpty(path), full, sizeof full) ? frame::NewTextOrNull(full) : nullptr;
}
