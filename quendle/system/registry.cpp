// registry.cpp -- 32-bit and text values in the registry. Every wrapper opens
// its key with create-or-open, so even a read leaves a missing key behind;
// hosts have long relied on a read preparing the key for the write after it.
#include "system/registry.h"

#include <cstring>

#include "frame/bytestring.h"
#include "platform/registry.h"

namespace system_services {
namespace {

// The key for one wrapper call, closed at scope end.
class ScopedKey {
 public:
  ScopedKey(uint32_t root, const char *path) : key_(platform::CreateRegistryKey(root, path)) {}
  ~ScopedKey() { platform::CloseRegistryKey(key_); }
  ScopedKey(const ScopedKey &) = delete;
  ScopedKey &operator=(const ScopedKey &) = delete;
  platform::RegistryKey *get() const { return key_; }

 private:
  platform::RegistryKey *key_;
};

}  // namespace

ByteString ReadRegistryText(uint32_t root, const char *path, const char *name) {
  if (frame::IsEmptyText(path) || frame::IsEmptyText(name)) return nullptr;
  ScopedKey key(root, path);
  if (!key.get()) return nullptr;
  char value[kRegistryTextMax];
  uint32_t size = sizeof value;
  if (!platform::ReadRegistryValue(key.get(), name, value, &size)) return nullptr;
  // A stored text need not end in a zero byte: the value's size bounds it.
  const void *end = std::memchr(value, '\0', size);
  uint32_t length = end ? static_cast<uint32_t>(static_cast<const char *>(end) - value) : size;
  return frame::NewBinaryString(value, length);
}

bool WriteRegistryText(uint32_t root, const char *path, const char *name, const char *text) {
  if (frame::IsEmptyText(path) || frame::IsEmptyText(name) || frame::IsEmptyText(text)) return false;
  ScopedKey key(root, path);
  return key.get() && platform::WriteRegistryValue(key.get(), name, platform::kRegistryString, text,
                                                   static_cast<uint32_t>(std::strlen(text)));
}

}  // namespace system_services

QUENDLE_API int32_t QCALL ReadDWORDFromRegistry(int32_t root, const char *path, const char *name, int32_t *value) {
  if (!value || frame::IsEmptyText(path) || frame::IsEmptyText(name)) return 0;
  system_services::ScopedKey key(static_cast<uint32_t>(root), path);
  // Straight into the caller's variable, whatever the value's type: a value
  // of fewer than four bytes changes only its first bytes.
  uint32_t size = sizeof *value;
  return key.get() && platform::ReadRegistryValue(key.get(), name, value, &size) ? 1 : 0;
}

QUENDLE_API int32_t QCALL WriteDWORDToRegistry(int32_t root, const char *path, const char *name, int32_t value) {
  if (frame::IsEmptyText(path) || frame::IsEmptyText(name)) return 0;
  system_services::ScopedKey key(static_cast<uint32_t>(root), path);
  return key.get() && platform::WriteRegistryValue(key.get(), name, platform::kRegistryDword, &value, sizeof value)
             ? 1
             : 0;
}

QUENDLE_API ByteString QCALL ReadStringFromRegistry(int32_t root, const char *path, const char *name) {
  return system_services::ReadRegistryText(static_cast<uint32_t>(root), path, name);
}

QUENDLE_API int32_t QCALL WriteStringToRegistry(int32_t root, const char *path, const char *name, const char *text) {
  return system_services::WriteRegistryText(static_cast<uint32_t>(root), path, name, text) ? 1 : 0;
}
