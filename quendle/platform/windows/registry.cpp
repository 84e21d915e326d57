// registry.cpp (Windows) -- registry keys and values through advapi32. The
// registry functions return their error instead of setting it; it is set here
// so that GetError reports it as for every other failed call.
#include "platform/registry.h"

#include <windows.h>

namespace platform {
namespace {

// Predefined keys are 32-bit values that the 64-bit platform sign-extends.
HKEY RootKey(uint32_t root) {
  return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(root)));
}

bool Succeeded(LONG status) {
  if (status == ERROR_SUCCESS) return true;
  SetLastError(static_cast<DWORD>(status));
  return false;
}

HKEY Handle(RegistryKey *key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

RegistryKey *CreateRegistryKey(uint32_t root, const char *path) {
  HKEY key = nullptr;
  if (!Succeeded(RegCreateKeyA(RootKey(root), path, &key))) return nullptr;
  return reinterpret_cast<RegistryKey *>(key);
}

RegistryKey *OpenRegistryKey(uint32_t root, const char *path) {
  HKEY key = nullptr;
  if (!Succeeded(RegOpenKeyExA(RootKey(root), path, 0, KEY_READ | KEY_WRITE, &key))) return nullptr;
  return reinterpret_cast<RegistryKey *>(key);
}

void CloseRegistryKey(RegistryKey *key) {
  if (key) RegCloseKey(Handle(key));
}

bool ReadRegistryValue(RegistryKey *key, const char *name, void *buf, uint32_t *size) {
  DWORD bytes = *size;
  if (!Succeeded(RegQueryValueExA(Handle(key), name, nullptr, nullptr, static_cast<BYTE *>(buf), &bytes))) return false;
  *size = bytes;
  return true;
}

bool WriteRegistryValue(RegistryKey *key, const char *name, uint32_t type, const void *data, uint32_t size) {
  return Succeeded(RegSetValueExA(Handle(key), name, 0, type, static_cast<const BYTE *>(data), size));
}

bool DeleteRegistryKey(uint32_t root, const char *path) { return Succeeded(RegDeleteKeyA(RootKey(root), path)); }

}  // namespace platform
