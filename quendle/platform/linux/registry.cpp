// registry.cpp (Linux) -- there is no registry: every request fails.
#include "platform/registry.h"

#include "platform/linux/unsupported.h"

namespace platform {

// Fails at once with ERROR_CALL_NOT_IMPLEMENTED. No RegistryKey is ever handed out here.
RegistryKey *CreateRegistryKey(uint32_t, const char *) {
  RecordUnsupported();
  return nullptr;
}

RegistryKey *OpenRegistryKey(uint32_t, const char *) {
  RecordUnsupported();
  return nullptr;
}

// Does nothing and records no error, because no key can have been opened. A null key is accepted.
void CloseRegistryKey(RegistryKey *) {}

// Leaves buf and *size untouched.
bool ReadRegistryValue(RegistryKey *, const char *, void *, uint32_t *) {
  RecordUnsupported();
  return false;
}

bool WriteRegistryValue(RegistryKey *, const char *, uint32_t, const void *, uint32_t) {
  RecordUnsupported();
  return false;
}

bool DeleteRegistryKey(uint32_t, const char *) {
  RecordUnsupported();
  return false;
}

}  // namespace platform
