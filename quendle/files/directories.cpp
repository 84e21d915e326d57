// directories.cpp -- making directory chains, listing the files of a
// directory, wiping and deleting a file, the read-only attribute, and the
// shell's properties sheet.
#include <cstdint>
#include <cstring>

#include "codecs/random.h"
#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

enum WipeStatus : int16_t {
  kWiped = 0,
  kWipeNoPath = 1,
  kWipeMissing = 2,
  kWipeCannotWrite = 3,
  kWipeCannotDelete = 4,
};

constexpr uint32_t kWipeBlock = 1024;
// Without the full-wipe flag only the start of a file is overwritten: enough
// to spoil its headers and first pages quickly, whatever its size.
constexpr uint64_t kQuickWipeBytes = 102400;
constexpr int32_t kAnyByte = 5;
constexpr int16_t kModeWritable = 0x80;

bool IsSeparatorOfEitherKind(char c) { return c == '\\' || c == '/'; }

// Length of the part of a path MKDirs keeps as it is: "C:\" (or "C:/"), "C:",
// a leading separator, or nothing for a path relative to the current directory.
size_t RootLength(const char *path) {
  if (path[0] != '\0' && path[1] == ':') return IsSeparatorOfEitherKind(path[2]) ? 3 : 2;
  return IsSeparatorOfEitherKind(path[0]) ? 1 : 0;
}

// The size to overwrite: the search's answer for the path, 0 when its name
// holds a wildcard or the search finds nothing.
uint64_t SizeToWipe(const char *path) {
  if (std::strpbrk(files::NamePart(path), "*?")) return 0;
  platform::FoundEntry entry;
  platform::FileSearch *search = platform::FindFirstEntry(path, &entry);
  if (!search) return 0;
  platform::EndSearch(search);
  return entry.size;
}

// Overwrites the first count bytes of the file where they lie with random
// blocks, a new block for every kilobyte; false when a write fails.
bool OverwriteStart(platform::OpenedFile *file, uint64_t count) {
  char block[kWipeBlock + 1];
  codecs::GenerateRandomText(block, kWipeBlock, kAnyByte, true);
  if (block[0] == '\0') std::memset(block, 0xFF, kWipeBlock);
  for (uint64_t whole = count / kWipeBlock; whole > 0; --whole) {
    if (!platform::WriteBytes(file, block, kWipeBlock)) return false;
    codecs::GenerateRandomText(block, kWipeBlock, kAnyByte, true);
  }
  return platform::WriteBytes(file, block, static_cast<uint32_t>(count % kWipeBlock));
}

}  // namespace

QUENDLE_API int16_t QCALL MKDirs(const char *path) {
  files::PathBuffer copy;
  files::CopyPath(&copy, path);
  if (copy.text[0] == '\0') return 0;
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

QUENDLE_API int16_t QCALL WipeFile(const char *path, int16_t fullWipe) {
  if (!path || !*path) return kWipeNoPath;
  files::PathBuffer copy;
  files::CopyPath(&copy, path);
  if (!platform::PathExists(copy.text)) return kWipeMissing;
  uint64_t size = SizeToWipe(copy.text);
  if (size > 0) {
    platform::OpenedFile *file = platform::OpenForOverwrite(copy.text);
    if (!file) return kWipeCannotWrite;
    uint64_t count = fullWipe || size < kQuickWipeBytes ? size : kQuickWipeBytes;
    bool written = OverwriteStart(file, count);
    // Unflushed pages of a file deleted right after may never reach the disk.
    bool flushed = written && platform::FlushToDevice(file);
    platform::CloseFile(file);
    // A file whose overwrite did not reach the disk keeps its name, so the
    // caller can try again rather than believe it gone.
    if (!written || !flushed) return kWipeCannotWrite;
  }
  return platform::RemoveFile(copy.text) ? kWiped : kWipeCannotDelete;
}

QUENDLE_API int16_t QCALL Chmod(const char *path, int16_t mode) {
  if (!path || !*path) return 0;
  files::PathBuffer copy;
  files::CopyPath(&copy, path);
  return platform::SetReadOnly(copy.text, (mode & kModeWritable) == 0) ? -1 : 0;
}

QUENDLE_API int16_t QCALL ShowFileProperties(const char *path, int32_t ownerWindow) {
  if (!path || !*path) return 0;
  files::PathBuffer copy;
  files::CopyPath(&copy, path);
  if (!platform::PathExists(copy.text)) return 0;
  return platform::ShowPropertiesSheet(copy.text, ownerWindow) ? -1 : 0;
}
