// packing.cpp -- numbers to and from their raw little-endian bytes.
#include <cstdint>
#include <cstring>

#include "frame/bytestring.h"

namespace {

ByteString PackBytes(const void *value, uint32_t size) { return frame::NewBinaryString(value, size); }

// The first size bytes of a packed ByteString, or false when it holds fewer.
bool UnpackBytes(const char *packed, void *value, uint32_t size) {
  if (!packed || frame::ByteStringLength(packed) < size) return false;
  std::memcpy(value, packed, size);
  return true;
}

}  // namespace

QUENDLE_API ByteString QCALL Mki(int16_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), 0, 0};
  return PackBytes(bytes, 4);
}

QUENDLE_API ByteString QCALL Mkl(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  return PackBytes(bytes, 4);
}

// The argument's own four bytes, whatever the host put in the slot.
QUENDLE_API ByteString QCALL Mkf(float value) { return PackBytes(&value, 4); }

QUENDLE_API ByteString QCALL Mkd(double value) { return PackBytes(&value, 8); }

QUENDLE_API int32_t QCALL Cvi(const char *packed) {
  uint8_t bytes[2];
  if (!UnpackBytes(packed, bytes, 2)) return 0;
  return static_cast<int8_t>(bytes[1]) * 256 + bytes[0];
}

QUENDLE_API int32_t QCALL Cvl(const char *packed) {
  uint8_t bytes[4];
  if (!UnpackBytes(packed, bytes, 4)) return 0;
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                              uint32_t{bytes[3]} << 24);
}

QUENDLE_API float QCALL Cvf(const char *packed) {
  float value = 0.0f;
  return UnpackBytes(packed, &value, 4) ? value : 0.0f;
}

QUENDLE_API double QCALL Cvd(const char *packed) {
  double value = 0.0;
  return UnpackBytes(packed, &value, 8) ? value : 0.0;
}
