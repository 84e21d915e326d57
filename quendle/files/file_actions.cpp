// file_actions.cpp -- acting on one file: wiping it, deleting it, its
// read-only attribute, and the shell's properties sheet.
#include <cstdint>
#include <cstring>

#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "random/random.h"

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
constexpr uint32_t kErrorInvalidName = 123;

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
  random_numbers::GenerateRandomText(block, kWipeBlock, kAnyByte, true);
  if (block[0] == '\0') std::memset(block, 0xFF, kWipeBlock);
  for (uint64_t whole = count / kWipeBlock; whole > 0; --whole) {
    if (!platform::WriteBytes(file, block, kWipeBlock)) return false;
    random_numbers::GenerateRandomText(block, kWipeBlock, kAnyByte, true);
  }
  return platform::WriteBytes(file, block, static_cast<uint32_t>(count % kWipeBlock));
}

}  // namespace

QUENDLE_API int16_t QCALL WipeFile(const char *path, int16_t fullWipe) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path) || copy.text[0] == '\0') return kWipeNoPath;
  // A link is removed and what it leads to is left alone: the caller named
  // the link, and wiping through it would destroy a file never named. (The
  // overwrite below refuses a link that appears after this look.)
  if (platform::IsLink(copy.text)) return platform::RemoveLink(copy.text) ? kWiped : kWipeCannotDelete;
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
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path) || copy.text[0] == '\0') return 0;
  // Neither a link nor what it leads to is changed.
  if (platform::IsLink(copy.text)) return 0;
  return platform::SetReadOnly(copy.text, (mode & kModeWritable) == 0) ? -1 : 0;
}

QUENDLE_API int16_t QCALL ShowFileProperties(const char *path, int32_t ownerWindow) {
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, path) || copy.text[0] == '\0' || !platform::PathExists(copy.text)) return 0;
  return platform::ShowPropertiesSheet(copy.text, ownerWindow) ? -1 : 0;
}

QUENDLE_API int32_t QCALL Unlink(const char *path) {
  if (!path || !*path) return static_cast<int32_t>(kErrorInvalidName);
  if (platform::RemoveFile(path)) return 0;
  return static_cast<int32_t>(platform::LastError());
}
