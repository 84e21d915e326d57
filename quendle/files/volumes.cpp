// volumes.cpp -- drive types, volume sizes and free space, readiness, volume
// information and network drives. A drive is named by the first character of a text; where a
// volume root is needed it is that character followed by ":\".
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "platform/volumes.h"

namespace {

constexpr uint64_t kCurrencyScale = 10000;
constexpr double kBytesPerGig = 1073741824.0;
constexpr double kMegsPerByte = 9.5367431640625e-7;     // 1 / 1048576
constexpr double kGigsPerByte = 9.313225746154785e-10;  // 1 / 1073741824
// Room for every root from A:\ to Z:\ many times over.
constexpr uint32_t kDriveListCap = 511;
// A share path longer than this gets no closing separator.
constexpr size_t kLongestShareForSeparator = 257;

struct Root {
  char text[4];
};

// The root of the drive named by the text's first character, as it stands.
Root DriveRoot(char letter) { return Root{{letter, ':', '\\', '\0'}}; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char *SkipBlanks(const char *text) {
  while (IsBlank(*text)) ++text;
  return text;
}

uint64_t TotalBytes(const char *drive) {
  drive = frame::TextOrEmpty(drive);
  if (drive[0] == '\0') return 0;
  uint64_t bytes = 0;
  return platform::VolumeTotalBytes(DriveRoot(drive[0]).text, &bytes) ? bytes : 0;
}

uint32_t TypeOf(const char *drive) {
  drive = frame::TextOrEmpty(drive);
  if (drive[0] == '\0') return platform::kDriveUnknown;
  return platform::DriveType(DriveRoot(drive[0]).text);
}

int16_t TypeIs(const char *drive, uint32_t type) { return TypeOf(drive) == type ? 1 : 0; }

// Volume information for a drive letter or a network share ("\\server\share").
bool ReadVolume(const char *text, platform::VolumeInfo *info) {
  text = frame::TextOrEmpty(text);
  if (text[0] == '\0') return false;
  files::PathBuffer copy;
  if (!files::CopyPath(&copy, SkipBlanks(text)) || copy.text[0] == '\0') return false;
  if (text[0] == '\\' && text[1] == '\\') {
    // A share's root ends with a separator; one the caller wrote already is kept single.
    size_t len = std::strlen(copy.text);
    if (len <= kLongestShareForSeparator && copy.text[len - 1] != '\\') {
      copy.text[len] = '\\';
      copy.text[len + 1] = '\0';
    }
    return platform::VolumeInformation(copy.text, info);
  }
  return platform::VolumeInformation(DriveRoot(copy.text[0]).text, info);
}

// The request for a share as both mapping exports make it: flags from the two
// switches, and the credentials passed only as far as they were given.
platform::NetworkConnection Connection(const char *localName, const char *share, const char *user,
                                       const char *password, int16_t persistent, int16_t interactive) {
  uint32_t flags = 0;
  if (persistent) flags |= platform::kConnectUpdateProfile;
  if (interactive) flags |= platform::kConnectInteractive;
  bool hasUser = user && *user;
  bool hasPassword = hasUser && password && *password;
  return {localName, share, hasUser ? user : nullptr, hasPassword ? password : nullptr, flags};
}

// Answers that say no other letter will do better.
bool EndsTheLetterWalk(uint32_t code) {
  return code == platform::kErrorBadNetPath || code == platform::kErrorLogonFailure ||
         code == platform::kErrorAccountLockedOut || code == platform::kErrorInvalidPassword ||
         code == platform::kErrorSessionCredentialConflict;
}

}  // namespace

QUENDLE_API int64_t QCALL GetDiskSize(const char *drive, int16_t scale) {
  uint64_t bytes = TotalBytes(drive);
  return static_cast<int64_t>(scale ? bytes * kCurrencyScale : bytes);
}

QUENDLE_API int64_t QCALL GetDiskSizeMb(const char *drive) { return static_cast<int64_t>(TotalBytes(drive) >> 20); }

QUENDLE_API double QCALL GetDiskSizeGb(const char *drive) {
  return static_cast<double>(TotalBytes(drive)) / kBytesPerGig;
}

QUENDLE_API int16_t QCALL GetDiskType(const char *drive) { return static_cast<int16_t>(TypeOf(drive)); }

QUENDLE_API int16_t QCALL IsValidDisk(const char *drive) {
  uint32_t type = TypeOf(drive);
  return type >= platform::kDriveRemovable && type <= platform::kDriveRamDisk ? 1 : 0;
}

QUENDLE_API int16_t QCALL IsRemovableDisk(const char *drive) { return TypeIs(drive, platform::kDriveRemovable); }
QUENDLE_API int16_t QCALL IsHardDisk(const char *drive) { return TypeIs(drive, platform::kDriveFixed); }
QUENDLE_API int16_t QCALL IsNetworkDisk(const char *drive) { return TypeIs(drive, platform::kDriveRemote); }
QUENDLE_API int16_t QCALL IsCDROMDisk(const char *drive) { return TypeIs(drive, platform::kDriveCdRom); }
QUENDLE_API int16_t QCALL IsRAMDisk(const char *drive) { return TypeIs(drive, platform::kDriveRamDisk); }

QUENDLE_API int16_t QCALL IsReady(const char *drive) {
  const char *letter = SkipBlanks(frame::TextOrEmpty(drive));
  if (letter[0] == '\0') return 0;
  // An empty but formatted volume has nothing in its root and so counts as not ready.
  const char pattern[] = {letter[0], ':', '\\', '*', '.', '*', '\0'};
  return platform::DriveRootHasEntries(pattern) ? -1 : 0;
}

QUENDLE_API ByteString QCALL GetVolumeLabel(const char *drive) {
  platform::VolumeInfo info;
  return ReadVolume(drive, &info) ? frame::NewTextOrNull(info.label) : nullptr;
}

QUENDLE_API ByteString QCALL GetVolumeFileSystem(const char *drive) {
  platform::VolumeInfo info;
  return ReadVolume(drive, &info) ? frame::NewTextOrNull(info.fileSystem) : nullptr;
}

QUENDLE_API int32_t QCALL GetVolumeSerial(const char *drive) {
  platform::VolumeInfo info;
  return ReadVolume(drive, &info) ? static_cast<int32_t>(info.serial) : 0;
}

QUENDLE_API int32_t QCALL GetVolumeNameLength(const char *drive) {
  platform::VolumeInfo info;
  return ReadVolume(drive, &info) ? static_cast<int32_t>(info.maxComponentLength) : 0;
}

QUENDLE_API ByteString QCALL GetLocalDriveStrings() {
  char list[kDriveListCap + 1];
  uint32_t len = platform::LogicalDriveStrings(list, kDriveListCap);
  return len ? frame::NewBinaryString(list, len) : nullptr;
}

QUENDLE_API int16_t QCALL MapNetworkDrive(const char *share, const char *drive, const char *user,
                                          const char *password, int32_t *error, int16_t persistent,
                                          int16_t interactive) {
  files::PathBuffer remote;
  if (!files::CopyPath(&remote, share) || remote.text[0] == '\0' || !drive || !*drive) return 0;
  const char localName[] = {drive[0], ':', '\0'};
  uint32_t code =
      platform::ConnectNetworkDrive(Connection(localName, remote.text, user, password, persistent, interactive));
  if (error) *error = static_cast<int32_t>(code);
  return code == 0 ? 1 : 0;
}

QUENDLE_API ByteString QCALL MapNextFreeNetworkDrive(const char *share, const char *user, const char *password,
                                                     int32_t *error, int16_t persistent, int16_t interactive) {
  if (error) *error = 0;
  files::PathBuffer remote;
  if (!files::CopyPath(&remote, share) || remote.text[0] == '\0') return nullptr;
  char localName[3];
  for (char letter = 'e'; letter <= 'z'; ++letter) {
    std::snprintf(localName, sizeof localName, "%c:", letter);
    uint32_t code =
        platform::ConnectNetworkDrive(Connection(localName, remote.text, user, password, persistent, interactive));
    if (error) *error = static_cast<int32_t>(code);
    if (code == 0) return frame::NewTextString(localName);
    if (EndsTheLetterWalk(code)) return nullptr;
  }
  return nullptr;
}

QUENDLE_API int32_t QCALL UnMapNetworkDrive(const char *drive, int16_t updateProfile, int16_t force) {
  if (!drive || !*drive) return static_cast<int32_t>(platform::kErrorBadDevice);
  const char localName[] = {SkipBlanks(drive)[0], ':', '\0'};
  uint32_t flags = updateProfile ? platform::kConnectUpdateProfile : 0;
  return static_cast<int32_t>(platform::DisconnectNetworkDrive(localName, flags, force != 0));
}

QUENDLE_API double QCALL DiskFree(const char *drive) { return files::FreeSpace(drive); }

QUENDLE_API double QCALL DiskFreeMeg(const char *drive) {
  double bytes = files::FreeSpace(drive);
  return bytes > 0.0 ? bytes * kMegsPerByte : 0.0;
}

QUENDLE_API double QCALL DiskFreeGig(const char *drive) {
  double bytes = files::FreeSpace(drive);
  return bytes > 0.0 ? bytes * kGigsPerByte : 0.0;
}
