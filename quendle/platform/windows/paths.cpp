// paths.cpp (Windows) -- full paths, the current directory, directories and
// attributes over kernel32; the properties sheet over shell32.
#include "platform/paths.h"

#include <windows.h>
#include <shellapi.h>

#include <new>

namespace platform {

struct OverwrittenFile {
  HANDLE handle;
};

namespace {

PropertiesHook gPropertiesHook = nullptr;

// A length the system reported, or 0 with buf emptied when the text did not
// fit (the system then reports the size it needs instead).
uint32_t FittedLength(DWORD len, char *buf, uint32_t cap) {
  if (len == 0 || len >= cap) {
    if (cap > 0) buf[0] = '\0';
    return 0;
  }
  return len;
}

}  // namespace

uint32_t FullPathName(const char *path, char *buf, uint32_t cap) {
  if (cap > 0) buf[0] = '\0';
  return FittedLength(GetFullPathNameA(path ? path : "", cap, buf, nullptr), buf, cap);
}

uint32_t CurrentDirectory(char *buf, uint32_t cap) {
  if (cap > 0) buf[0] = '\0';
  return FittedLength(GetCurrentDirectoryA(cap, buf), buf, cap);
}

bool ChangeCurrentDirectory(const char *path) { return SetCurrentDirectoryA(path ? path : "") != 0; }

bool MakeDirectory(const char *path) { return CreateDirectoryA(path ? path : "", nullptr) != 0; }

bool SetReadOnly(const char *path, bool readOnly) {
  DWORD attributes = GetFileAttributesA(path ? path : "");
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  return SetFileAttributesA(path, attributes) != 0;
}

OverwrittenFile *OpenForOverwrite(const char *path) {
  // The system refuses to write a read-only file; asking first also holds
  // where an emulation lets a privileged user through.
  DWORD attributes = GetFileAttributesA(path ? path : "");
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HANDLE handle =
      CreateFileA(path ? path : "", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  OverwrittenFile *file = new (std::nothrow) OverwrittenFile{handle};
  if (!file) {
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return file;
}

bool OverwriteBytes(OverwrittenFile *file, const void *buf, uint32_t len) {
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

bool FinishOverwrite(OverwrittenFile *file) {
  bool flushed = FlushFileBuffers(file->handle) != 0;
  DWORD error = GetLastError();
  CloseHandle(file->handle);
  delete file;
  if (!flushed) SetLastError(error);
  return flushed;
}

bool ShowPropertiesSheet(const char *path, intptr_t ownerWindow) {
  if (gPropertiesHook) return gPropertiesHook(path, ownerWindow);
  SHELLEXECUTEINFOA request;
  ZeroMemory(&request, sizeof request);
  request.cbSize = sizeof request;
  request.fMask = SEE_MASK_INVOKEIDLIST;
  request.hwnd = reinterpret_cast<HWND>(ownerWindow);
  request.lpVerb = "properties";
  request.lpFile = path;
  return ShellExecuteExA(&request) != 0;
}

void SetPropertiesSheetForTesting(PropertiesHook hook) { gPropertiesHook = hook; }

}  // namespace platform
