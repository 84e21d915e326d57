// paths.cpp (Windows) -- full paths, the current directory, directories and
// attributes over kernel32; the properties sheet over shell32.
#include "platform/paths.h"

#include <windows.h>
#include <shellapi.h>


namespace platform {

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
