// files.cpp (Windows) -- the file system seam over kernel32 and ole32.
#include "platform/files.h"

#include <windows.h>
#include <io.h>
#include <objbase.h>

#include <cstring>
#include <initializer_list>
#include <new>

#include "platform/windows/disk_space.h"
#include "platform/windows/lookup.h"

namespace platform {

struct OpenedFile {
  HANDLE handle;
};

struct FileSearch {
  HANDLE handle;
};

namespace {

FreeSpaceHook gFreeSpaceHook = nullptr;

void CopyEntry(const WIN32_FIND_DATAA &data, FoundEntry *found) {
  std::strncpy(found->name, data.cFileName, kMaxPath);
  found->name[kMaxPath] = '\0';
  found->attributes = data.dwFileAttributes;
  found->size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

OpenedFile *Wrap(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  OpenedFile *file = new (std::nothrow) OpenedFile{handle};
  if (!file) {
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return file;
}

}  // namespace

char PathSeparator() { return '\\'; }
bool IsPathSeparator(char c) { return c == '\\'; }

// ---- whole files -------------------------------------------------------------

OpenedFile *OpenForReading(const char *path) {
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  // Pipes, consoles and devices are no files to read whole.
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return Wrap(handle);
}

OpenedFile *CreateForWriting(const char *path) {
  return Wrap(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
}

OpenedFile *CreateScratchFile(const char *path, bool *nameTaken) {
  *nameTaken = false;
  // CREATE_NEW refuses any existing entry, a link included; the file is
  // deleted when its one handle closes, also when the process is killed.
  HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    *nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return nullptr;
  }
  return Wrap(handle);
}

bool RewindFile(OpenedFile *file) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  return SetFilePointerEx(file->handle, start, nullptr, FILE_BEGIN) != 0;
}

OpenedFile *OpenForOverwrite(const char *path) {
  // The system refuses to write a read-only file; asking first also holds
  // where an emulation lets a privileged user through.
  DWORD attributes = GetFileAttributesA(path ? path : "");
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A reparse point is opened as itself, never followed, and then refused:
  // what was opened decides, so a link swapped in after the look counts too.
  HANDLE handle = CreateFileA(path ? path : "", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  BY_HANDLE_FILE_INFORMATION opened;
  if (handle != INVALID_HANDLE_VALUE &&
      (!GetFileInformationByHandle(handle, &opened) || (opened.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
    CloseHandle(handle);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return Wrap(handle);
}

bool FlushToDevice(OpenedFile *file) { return FlushFileBuffers(file->handle) != 0; }

void CloseFile(OpenedFile *file) {
  if (!file) return;
  CloseHandle(file->handle);
  delete file;
}

bool FileSize(OpenedFile *file, uint64_t *size) {
  LARGE_INTEGER value;
  if (!GetFileSizeEx(file->handle, &value)) return false;
  *size = static_cast<uint64_t>(value.QuadPart);
  return true;
}

int64_t ReadBytes(OpenedFile *file, void *buf, uint32_t len) {
  DWORD got = 0;
  if (!ReadFile(file->handle, buf, len, &got, nullptr)) return -1;
  return got;
}

bool WriteBytes(OpenedFile *file, const void *buf, uint32_t len) {
  const char *at = static_cast<const char *>(buf);
  while (len > 0) {
    DWORD put = 0;
    if (!WriteFile(file->handle, at, len, &put, nullptr)) return false;
    if (put == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    at += put;
    len -= put;
  }
  return true;
}

bool PathExists(const char *path) { return _access(path ? path : "", 0) == 0; }

bool RemoveFile(const char *path) { return DeleteFileA(path ? path : "") != 0; }

bool IsLink(const char *path) {
  const DWORD attributes = GetFileAttributesA(path ? path : "");
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  // The search reports the reparse tag: links are the tags that stand for
  // another name, not the placeholders of cloud or deduplicated files.
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(path, &data);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  return IsReparseTagNameSurrogate(data.dwReserved0);
}

bool RemoveLink(const char *path) {
  // A link to a directory is removed as a directory; what it leads to stays.
  const DWORD attributes = GetFileAttributesA(path ? path : "");
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return RemoveDirectoryA(path) != 0;
  return DeleteFileA(path ? path : "") != 0;
}

// ---- directory search ----------------------------------------------------------

FileSearch *FindFirstEntry(const char *pattern, FoundEntry *found) {
  WIN32_FIND_DATAA data;
  HANDLE handle = FindFirstFileA(pattern ? pattern : "", &data);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  FileSearch *search = new (std::nothrow) FileSearch{handle};
  if (!search) {
    FindClose(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  CopyEntry(data, found);
  return search;
}

bool FindNextEntry(FileSearch *search, FoundEntry *found) {
  WIN32_FIND_DATAA data;
  if (!search || !FindNextFileA(search->handle, &data)) return false;
  CopyEntry(data, found);
  return true;
}

void EndSearch(FileSearch *search) {
  if (!search) return;
  FindClose(search->handle);
  delete search;
}

bool ListFileNames(const char *pattern, NameTest wanted, NameTaker take, void *context) {
  // Without the short names, fetched in larger batches; systems before
  // Windows 7 know neither request and get the plain search.
  WIN32_FIND_DATAA data;
  const char *searched = pattern ? pattern : "";
  HANDLE handle = FindFirstFileExA(searched, FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
    handle = FindFirstFileA(searched, &data);
  if (handle == INVALID_HANDLE_VALUE) return false;
  do {
    if (!wanted(data.cFileName, context) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!take(data.cFileName, std::strlen(data.cFileName), context)) break;
  } while (FindNextFileA(handle, &data));
  FindClose(handle);
  return true;
}

// ---- temporary directory, drives, free space -----------------------------------

uint32_t TemporaryDirectory(char *buf, uint32_t cap) {
  if (!buf || cap == 0) return 0;
  // The process's live environment, not a runtime's copy made at start-up:
  // the host may have changed it since.
  char value[32768];
  for (const char *name : {"TEMP", "TMP"}) {
    DWORD len = GetEnvironmentVariableA(name, value, sizeof value);
    if (len == 0 || len >= sizeof value) continue;
    if (len > cap - 1) break;
    std::memcpy(buf, value, len);
    buf[len] = '\0';
    return static_cast<uint32_t>(len);
  }
  buf[0] = '\0';
  return 0;
}

uint32_t LogicalDriveMask() { return GetLogicalDrives(); }

bool DiskSpace(const char *root, uint64_t *available, uint64_t *total) {
  // Looked up at each call: very old systems lack the extended query.
  using FreeSpaceEx = BOOL(WINAPI *)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  FreeSpaceEx query = Lookup<FreeSpaceEx>(GetModuleHandleA("kernel32.dll"), "GetDiskFreeSpaceExA");
  if (query) {
    ULARGE_INTEGER availableBytes, totalBytes, totalFree;
    if (!query(root, &availableBytes, &totalBytes, &totalFree)) return false;
    *available = availableBytes.QuadPart;
    *total = totalBytes.QuadPart;
    return true;
  }
  DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
  if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
    return false;
  uint64_t clusterBytes = uint64_t{sectorsPerCluster} * bytesPerSector;
  *available = clusterBytes * freeClusters;
  *total = clusterBytes * totalClusters;
  return true;
}

bool FreeBytesAvailable(const char *root, uint64_t *bytes) {
  if (gFreeSpaceHook) return gFreeSpaceHook(root, bytes);
  uint64_t total = 0;
  return DiskSpace(root, bytes, &total);
}

void SetFreeSpaceForTesting(FreeSpaceHook hook) { gFreeSpaceHook = hook; }

// ---- GUIDs -------------------------------------------------------------------------

bool NewGuid(Guid *guid) {
  GUID made;
  if (CoCreateGuid(&made) != S_OK) return false;
  guid->data1 = made.Data1;
  guid->data2 = made.Data2;
  guid->data3 = made.Data3;
  std::memcpy(guid->data4, made.Data4, sizeof guid->data4);
  return true;
}

}  // namespace platform
