// volumes.cpp (Linux) -- no drive letters and no mapped network drives: each
// query answers as Windows does for a letter that names no drive.
#include "platform/volumes.h"

#include "platform/linux/native.h"
#include "platform/system.h"

namespace platform {
namespace {

// Returned and recorded by connecting when no test hook is set.
constexpr uint32_t kErrorNotSupported = 50;
// Returned and recorded by disconnecting when no test hook is set, since no drive can be connected
// here.
constexpr uint32_t kErrorNotConnected = 2250;

// Set only through SetNetworkForTesting. While null, both network calls fail.
ConnectHook gConnectHook = nullptr;
DisconnectHook gDisconnectHook = nullptr;

}  // namespace

// Every root names no drive, which matches the path-not-found failures of the queries below.
uint32_t DriveType(const char *) { return kDriveNoRootDirectory; }

bool VolumeTotalBytes(const char *, uint64_t *) {
  RecordLastError(kErrorPathNotFound);
  return false;
}

bool DriveRootHasEntries(const char *) {
  RecordLastError(kErrorPathNotFound);
  return false;
}

bool VolumeInformation(const char *, VolumeInfo *) {
  RecordLastError(kErrorPathNotFound);
  return false;
}

// Writes an empty list (a single zero byte when there is room) and returns 0 for "no drives",
// recording no error.
uint32_t LogicalDriveStrings(char *buf, uint32_t cap) {
  if (buf && cap > 0) buf[0] = '\0';
  return 0;
}

// Hands back the code as well as recording it, because callers test the result code.
uint32_t ConnectNetworkDrive(const NetworkConnection &connection) {
  if (gConnectHook) return gConnectHook(connection);
  RecordLastError(kErrorNotSupported);
  return kErrorNotSupported;
}

uint32_t DisconnectNetworkDrive(const char *localName, uint32_t flags, bool force) {
  if (gDisconnectHook) return gDisconnectHook(localName, flags, force);
  RecordLastError(kErrorNotConnected);
  return kErrorNotConnected;
}

void SetNetworkForTesting(ConnectHook connect, DisconnectHook disconnect) {
  gConnectHook = connect;
  gDisconnectHook = disconnect;
}

}  // namespace platform
