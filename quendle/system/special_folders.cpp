// special_folders.cpp -- the Windows, system, special and profile directories.
// The Windows, system and profile directories always end in a separator, so
// a host can append a name; special folders come as the platform gives them.
#include <cstring>

#include "frame/bytestring.h"
#include "platform/files.h"
#include "platform/sysinfo.h"

namespace {

constexpr uint32_t kDirectoryBuffer = 1024;

// The directory in buf (length characters, room for kDirectoryBuffer) with a
// separator added when it lacks one.
ByteString WithFinalSeparator(char *buf, uint32_t length) {
  if (length == 0 || length >= kDirectoryBuffer) return nullptr;
  if (!platform::IsPathSeparator(buf[length - 1]) && length + 1 < kDirectoryBuffer) buf[length++] = platform::PathSeparator();
  return frame::NewBinaryString(buf, length);
}

}  // namespace

QUENDLE_API ByteString QCALL GetWindowsDir(void) {
  char buf[kDirectoryBuffer];
  return WithFinalSeparator(buf, platform::WindowsDirectory(buf, sizeof buf));
}

QUENDLE_API ByteString QCALL GetSystemDir(void) {
  char buf[kDirectoryBuffer];
  return WithFinalSeparator(buf, platform::SystemDirectory(buf, sizeof buf));
}

QUENDLE_API ByteString QCALL GetProfileDir(int16_t folder) {
  char buf[platform::kMaxPath + 1];
  if (!platform::SpecialFolderPath(folder, buf)) return nullptr;
  buf[platform::kMaxPath] = '\0';
  return frame::NewTextString(buf);
}

QUENDLE_API ByteString QCALL GetUserDir(void) {
  char buf[kDirectoryBuffer];
  if (!platform::UserProfileDirectory(buf, sizeof buf)) return nullptr;
  buf[kDirectoryBuffer - 1] = '\0';
  return WithFinalSeparator(buf, static_cast<uint32_t>(std::strlen(buf)));
}
