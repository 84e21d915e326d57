// directories.cpp -- making directory chains, and the current directory.
// Every path is worked on as a copy of at most 260 characters; a longer one
// is refused (0), never cut.
#include <cstring>

#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "platform/paths.h"

namespace {

bool IsSeparatorOfEitherKind(char c) { return c == '\\' || c == '/'; }

// Length of the part of a path MKDirs keeps as it is: "C:\" (or "C:/"), "C:",
// a leading separator, or nothing for a path relative to the current directory.
size_t RootLength(const char *path) {
  if (path[0] != '\0' && path[1] == ':') return IsSeparatorOfEitherKind(path[2]) ? 3 : 2;
  return IsSeparatorOfEitherKind(path[0]) ? 1 : 0;
}

}  // namespace

QUENDLE_API int16_t QCALL MKDirs(const char *path) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path) || copy.text[0] == '\0') return 0;
  size_t rootLength = RootLength(copy.text);
  files::PathBuffer growing;
  std::memcpy(growing.text, copy.text, rootLength);
  growing.text[rootLength] = '\0';
  size_t length = rootLength;
  int16_t created = 0;
  const char *at = copy.text + rootLength;
  while (*at) {
    if (IsSeparatorOfEitherKind(*at)) {
      ++at;
      continue;
    }
    // The growing path never outgrows the copy it is taken from: pieces are
    // copied once and runs of separators shrink to one.
    while (*at && !IsSeparatorOfEitherKind(*at)) growing.text[length++] = *at++;
    growing.text[length] = '\0';
    if (platform::MakeDirectory(growing.text)) ++created;
    files::AddSeparator(&growing);
    length = std::strlen(growing.text);
  }
  return created;
}

QUENDLE_API ByteString QCALL GetCurrentDir() {
  char here[platform::kMaxPath];
  return platform::CurrentDirectory(here, sizeof here) ? frame::NewTextOrNull(here) : nullptr;
}

QUENDLE_API int16_t QCALL SetCurrentDir(const char *path) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path) || copy.text[0] == '\0') return 0;
  return platform::ChangeCurrentDirectory(copy.text) ? -1 : 0;
}
