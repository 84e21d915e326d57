// entropy.cpp (Linux) -- the kernel's random source.
#include "platform/entropy.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace platform {

bool SecureRandomBytes(void *buf, size_t len) {
  auto *at = static_cast<uint8_t *>(buf);
  // getrandom may return fewer bytes than asked, so each pass resumes where the last stopped;
  // EINTR retries, any other failure returns false.
  while (len > 0) {
    ssize_t got = getrandom(at, len, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += got;
    len -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace platform
