// registry.h -- the text-value wrappers behind ReadStringFromRegistry and
// WriteStringToRegistry, shared with the wallpaper settings.
#ifndef QUENDLE_SYSTEM_REGISTRY_H
#define QUENDLE_SYSTEM_REGISTRY_H

#include <cstdint>

#include "quendle.h"

namespace system_services {

// The largest value ReadRegistryText reads; a larger one gives null.
constexpr uint32_t kRegistryTextMax = 1024;

// A text value as a new ByteString holding its bytes up to the first zero
// byte; null when the key path or name is empty, the key cannot be opened or
// created (a missing key is created), or the value is missing or too large.
ByteString ReadRegistryText(uint32_t root, const char *path, const char *name);

// Writes a non-empty text as a REG_SZ value without its terminator; false
// when the key path, name or text is empty, or the platform refuses.
bool WriteRegistryText(uint32_t root, const char *path, const char *name, const char *text);

}  // namespace system_services

#endif
