// little_endian.h -- reading and writing the little-endian integers of the
// stored formats byte by byte, so alignment and the host's byte order never
// matter.
#ifndef COMMON_LITTLE_ENDIAN_H
#define COMMON_LITTLE_ENDIAN_H

#include <cstdint>

namespace common {

inline uint32_t ReadLittleEndian32(const void *at) {
  const auto *b = static_cast<const unsigned char *>(at);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline uint16_t ReadLittleEndian16(const void *at) {
  const auto *b = static_cast<const unsigned char *>(at);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline void WriteLittleEndian32(void *at, uint32_t value) {
  auto *b = static_cast<unsigned char *>(at);
  for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(value >> (8 * k));
}

inline void WriteLittleEndian16(void *at, uint16_t value) {
  auto *b = static_cast<unsigned char *>(at);
  b[0] = static_cast<unsigned char>(value);
  b[1] = static_cast<unsigned char>(value >> 8);
}

}  // namespace common

#endif
