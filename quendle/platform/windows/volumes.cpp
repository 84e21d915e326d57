// volumes.cpp (Windows) -- drives and volumes over kernel32, network drives
// over mpr.
#include "platform/volumes.h"

#include <windows.h>
#include <winnetwk.h>

#include <cstring>

#include "platform/windows/disk_space.h"

namespace platform {
namespace {

// Each hook, when set, replaces the mpr call for connecting or disconnecting. SetNetworkForTesting
// installs both, and passing null brings back the real call.
ConnectHook gConnectHook = nullptr;
DisconnectHook gDisconnectHook = nullptr;

}  // namespace

uint32_t DriveType(const char *root) { return GetDriveTypeA(root); }

// DiskSpace also reports the bytes available to the caller. That count lands in a local and is
// dropped, so only the total reaches bytes.
bool VolumeTotalBytes(const char *root, uint64_t *bytes) {
  uint64_t available = 0;
  return DiskSpace(root, &available, bytes);
}

// A single match is enough to answer true, so the search handle is closed at once without walking
// any further entries.
bool DriveRootHasEntries(const char *pattern) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern, &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool VolumeInformation(const char *root, VolumeInfo *info) {
  DWORD serial = 0, maxComponent = 0, flags = 0;
  // The sizes given are one less than the buffers, so the terminators written below always have a
  // byte of their own.
  if (!GetVolumeInformationA(root, info->label, sizeof info->label - 1, &serial, &maxComponent, &flags,
                             info->fileSystem, sizeof info->fileSystem - 1))
    return false;
  info->label[sizeof info->label - 1] = '\0';
  info->fileSystem[sizeof info->fileSystem - 1] = '\0';
  info->serial = serial;
  info->maxComponentLength = maxComponent;
  return true;
}

// When buf is too small, GetLogicalDriveStringsA answers with the size it needs, which is at least
// cap. That case, like failure, comes back as 0.
uint32_t LogicalDriveStrings(char *buf, uint32_t cap) {
  DWORD len = GetLogicalDriveStringsA(cap, buf);
  return len < cap ? len : 0;
}

// Returns the mpr result code unchanged, or the hook's answer when a connect hook is set.
uint32_t ConnectNetworkDrive(const NetworkConnection &connection) {
  if (gConnectHook) return gConnectHook(connection);
  NETRESOURCEA resource;
  // Zeroing leaves the comment and provider fields null.
  std::memset(&resource, 0, sizeof resource);
  resource.dwScope = RESOURCE_GLOBALNET;
  resource.dwType = RESOURCETYPE_DISK;
  resource.dwDisplayType = RESOURCEDISPLAYTYPE_SHARE;
  resource.dwUsage = RESOURCEUSAGE_CONNECTABLE;
  // The structure's name fields are non-const char pointers, hence the casts.
  resource.lpLocalName = const_cast<char *>(connection.localName);
  resource.lpRemoteName = const_cast<char *>(connection.remoteName);
  return WNetAddConnection2A(&resource, connection.password, connection.user, connection.flags);
}

uint32_t DisconnectNetworkDrive(const char *localName, uint32_t flags, bool force) {
  if (gDisconnectHook) return gDisconnectHook(localName, flags, force);
  // force becomes the Win32 BOOL that the call expects.
  return WNetCancelConnection2A(localName, flags, force ? TRUE : FALSE);
}

void SetNetworkForTesting(ConnectHook connect, DisconnectHook disconnect) {
  gConnectHook = connect;
  gDisconnectHook = disconnect;
}

}  // namespace platform
