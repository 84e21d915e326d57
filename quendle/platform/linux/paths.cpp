// paths.cpp (Linux) -- full paths, the current directory, directories and
// the read-only state as a Windows caller sees them: "\" and "/" both
// separate, and a file without its owner's write permission is read-only.
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/native.h"
#include "platform/system.h"

namespace platform {

namespace {

constexpr uint32_t kErrorNotSupported = 50;
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

PropertiesHook gPropertiesHook = nullptr;

// Copies text into buf when it fits with its terminator; else leaves buf empty.
uint32_t CopyIfItFits(const std::string &text, char *buf, uint32_t cap) {
  if (cap == 0) return 0;
  if (text.size() + 1 > cap) {
    buf[0] = '\0';
    RecordLastError(kErrorFilenameExcedRange);
    return 0;
  }
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return static_cast<uint32_t>(text.size());
}

bool CurrentDirectoryText(std::string *out) {
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here)) {
    RecordErrno("");
    return false;
  }
  *out = here;
  return true;
}

}  // namespace

uint32_t FullPathName(const char *path, char *buf, uint32_t cap) {
  std::string native = NativePath(path);
  if (native.empty()) {
    if (cap > 0) buf[0] = '\0';
    RecordLastError(kErrorInvalidName);
    return 0;
  }
  std::string whole = native;
  if (native[0] != '/') {
    std::string here;
    if (!CurrentDirectoryText(&here)) {
      if (cap > 0) buf[0] = '\0';
      return 0;
    }
    whole = here + "/" + native;
  }
  // Resolve "." and ".." by the text alone, as Windows does, without asking
  // the file system where links lead.
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at <= whole.size()) {
    size_t next = whole.find('/', at);
    if (next == std::string::npos) next = whole.size();
    std::string piece = whole.substr(at, next - at);
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    at = next + 1;
  }
  std::string full;
  for (const std::string &piece : pieces) full += "/" + piece;
  if (full.empty() || native.back() == '/') full += "/";
  return CopyIfItFits(full, buf, cap);
}

uint32_t CurrentDirectory(char *buf, uint32_t cap) {
  std::string here;
  if (!CurrentDirectoryText(&here)) {
    if (cap > 0) buf[0] = '\0';
    return 0;
  }
  return CopyIfItFits(here, buf, cap);
}

bool ChangeCurrentDirectory(const char *path) {
  std::string native = NativePath(path);
  if (chdir(native.c_str()) == 0) return true;
  RecordErrno(native);
  return false;
}

bool MakeDirectory(const char *path) {
  std::string native = NativePath(path);
  if (mkdir(native.c_str(), 0777) == 0) return true;
  if (errno == EEXIST)
    RecordLastError(kErrorAlreadyExists);
  else
    RecordErrno(native);
  return false;
}

bool SetReadOnly(const char *path, bool readOnly) {
  std::string native = NativePath(path);
  struct stat info;
  if (fstatat(AT_FDCWD, native.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    RecordErrno(native);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    RecordLastError(kErrorAccessDenied);
    return false;
  }
  if (S_ISDIR(info.st_mode)) return true;
  mode_t mode = readOnly ? (info.st_mode & ~kAnyWrite) : (info.st_mode | S_IWUSR);
  // Not through a link, not even one swapped in since the look above.
  if (fchmodat(AT_FDCWD, native.c_str(), mode & 07777, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno == EOPNOTSUPP)
    RecordLastError(kErrorAccessDenied);
  else
    RecordErrno(native);
  return false;
}

bool ShowPropertiesSheet(const char *path, intptr_t ownerWindow) {
  if (gPropertiesHook) return gPropertiesHook(path, ownerWindow);
  RecordLastError(kErrorNotSupported);
  return false;
}

void SetPropertiesSheetForTesting(PropertiesHook hook) { gPropertiesHook = hook; }

}  // namespace platform
