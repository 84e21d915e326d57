// little_endian.h -- the little-endian integers of the stored formats, read
// and written byte by byte, so alignment and the host's byte order never
// matter. The tool's only reader and writer of them.
#ifndef PIXVEIL_LITTLE_ENDIAN_H
#define PIXVEIL_LITTLE_ENDIAN_H

#include <cstdint>

namespace pixveil {

inline uint32_t ReadLittleEndian32(const char *at) {
  const auto *b = reinterpret_cast<const unsigned char *>(at);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline void WriteLittleEndian32(char *at, uint32_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<char>(value >> (8 * k));
}

}  // namespace pixveil

#endif
