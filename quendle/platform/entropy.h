// entropy.h -- random bytes from the operating system, for names and secrets
// that must not be guessable. Unlike the library's two generators, nothing a
// host does can see or seed this source.
#ifndef QUENDLE_PLATFORM_ENTROPY_H
#define QUENDLE_PLATFORM_ENTROPY_H

#include <cstddef>

namespace platform {

// Fills buf with len random bytes; false when the system could not supply them.
bool SecureRandomBytes(void *buf, size_t len);

}  // namespace platform

#endif
