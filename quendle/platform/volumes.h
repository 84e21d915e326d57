// volumes.h -- the seam to the platform's drives and volumes: drive types,
// volume sizes and information, the list of drive roots, and connecting
// network shares to drive letters.
//
// Windows hands these to kernel32 and mpr. Linux has no drive letters and no
// mapped network drives: every query fails as it would for a letter that
// names no drive (drive type 1, "no root directory"), and connections fail
// with a Windows error number for GetError and the caller's error code.
#ifndef QUENDLE_PLATFORM_VOLUMES_H
#define QUENDLE_PLATFORM_VOLUMES_H

#include <cstdint>

namespace platform {

// Drive types, in GetDriveTypeA's numbering.
constexpr uint32_t kDriveUnknown = 0;
constexpr uint32_t kDriveNoRootDirectory = 1;
constexpr uint32_t kDriveRemovable = 2;
constexpr uint32_t kDriveFixed = 3;
constexpr uint32_t kDriveRemote = 4;
constexpr uint32_t kDriveCdRom = 5;
constexpr uint32_t kDriveRamDisk = 6;

// The type of the drive whose root is given ("C:\").
uint32_t DriveType(const char *root);

// Total bytes of the volume whose root is given; false when the query fails.
// The extended query is looked up at each call, with the cluster-count query
// as the fallback where the system lacks it.
bool VolumeTotalBytes(const char *root, uint64_t *bytes);

// Whether a search for the pattern (a drive root followed by "*.*") finds
// any entry: the root directory of a drive that is ready holds at least one.
bool DriveRootHasEntries(const char *pattern);

// What the system knows of a volume; texts cut to 260 characters.
struct VolumeInfo {
  char label[261];
  char fileSystem[261];
  uint32_t serial;
  uint32_t maxComponentLength;
};

// Volume information for a root ("C:\" or "\\server\share\"); false on failure.
bool VolumeInformation(const char *root, VolumeInfo *info);

// The system's list of drive roots ("A:\", "C:\", each ended by a zero byte,
// a further zero byte after the last) in buf; the length written without the
// final zero, 0 on failure or when there are none.
uint32_t LogicalDriveStrings(char *buf, uint32_t cap);

// ---- network drives ----------------------------------------------------------

// Connection flags, in WNetAddConnection2A's numbering.
constexpr uint32_t kConnectUpdateProfile = 0x01;
constexpr uint32_t kConnectInteractive = 0x08;

// Result codes the library itself tests.
constexpr uint32_t kErrorBadNetPath = 53;
constexpr uint32_t kErrorInvalidPassword = 86;
constexpr uint32_t kErrorBadDevice = 1200;
constexpr uint32_t kErrorSessionCredentialConflict = 1219;
constexpr uint32_t kErrorLogonFailure = 1326;
constexpr uint32_t kErrorAccountLockedOut = 1909;

// One request to connect a share: the local name ("X:"), the share path, and
// the credentials (null when not passed).
struct NetworkConnection {
  const char *localName;
  const char *remoteName;
  const char *user;
  const char *password;
  uint32_t flags;
};

// Connects a share as a disk drive; the system's result code, 0 when connected.
uint32_t ConnectNetworkDrive(const NetworkConnection &connection);
// Disconnects the drive named "X:"; the system's result code, 0 when done.
uint32_t DisconnectNetworkDrive(const char *localName, uint32_t flags, bool force);

// Tests stand in for the network with these; null restores the real calls.
using ConnectHook = uint32_t (*)(const NetworkConnection &connection);
using DisconnectHook = uint32_t (*)(const char *localName, uint32_t flags, bool force);
void SetNetworkForTesting(ConnectHook connect, DisconnectHook disconnect);

}  // namespace platform

#endif
