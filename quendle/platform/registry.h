// registry.h -- the seam to the platform registry. Roots are the predefined
// key handles as hosts pass them (HKEY_CURRENT_USER is 0x80000001); key paths
// go to the platform whole. Linux has no registry: every call fails with
// ERROR_CALL_NOT_IMPLEMENTED (120) recorded for GetError.
#ifndef QUENDLE_PLATFORM_REGISTRY_H
#define QUENDLE_PLATFORM_REGISTRY_H

#include <cstdint>

namespace platform {

constexpr uint32_t kRootClasses = 0x80000000u;
constexpr uint32_t kRootCurrentUser = 0x80000001u;
constexpr uint32_t kRootLocalMachine = 0x80000002u;

// Value types, in the platform's numbering.
constexpr uint32_t kRegistryString = 1;        // REG_SZ
constexpr uint32_t kRegistryExpandString = 2;  // REG_EXPAND_SZ
constexpr uint32_t kRegistryDword = 4;         // REG_DWORD

struct RegistryKey;  // an open key; closed with CloseRegistryKey

// Opens a key, creating it and the keys on its way when missing; null on failure.
RegistryKey *CreateRegistryKey(uint32_t root, const char *path);
// Opens an existing key for reading and writing; null when it is missing or refused.
RegistryKey *OpenRegistryKey(uint32_t root, const char *path);
void CloseRegistryKey(RegistryKey *key);

// Reads a value's data into buf, which holds *size bytes; *size becomes the
// count stored. False when the value is missing or does not fit (nothing is
// then promised about buf). Text values are not given a terminator here.
bool ReadRegistryValue(RegistryKey *key, const char *name, void *buf, uint32_t *size);
bool WriteRegistryValue(RegistryKey *key, const char *name, uint32_t type, const void *data, uint32_t size);

// Deletes a key that has no sub-keys.
bool DeleteRegistryKey(uint32_t root, const char *path);

}  // namespace platform

#endif
