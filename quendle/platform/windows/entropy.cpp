// entropy.cpp (Windows) -- the system's random source (advapi32).
#include "platform/entropy.h"

#include <windows.h>
#define SECURITY_WIN32
#include <ntsecapi.h>

#include <cstdint>

namespace platform {

bool SecureRandomBytes(void *buf, size_t len) {
  auto *at = static_cast<uint8_t *>(buf);
  while (len > 0) {
    // RtlGenRandom is given at most 0x10000 bytes per call, so each length fits its ULONG. For
    // example, 150000 bytes are filled as 65536, 65536 and 18928.
    const ULONG chunk = len > 0x10000 ? 0x10000 : static_cast<ULONG>(len);
    if (!RtlGenRandom(at, chunk)) return false;
    at += chunk;
    len -= chunk;
  }
  return true;
}

}  // namespace platform
