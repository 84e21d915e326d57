// bits.cpp -- shifts and rotations of unsigned 8-, 16- and 32-bit values,
// the byte-order rotations that swap a value's halves in place, and the high
// and low halves of words and bytes.
#include <cstdint>

#include "quendle.h"

namespace numbers {
namespace {

// The count is masked with kWidth - 1, so kWidth must be a power of two; a count of 10 on 8 bits
// rotates by 2, and any multiple of the width leaves the value unchanged.
template <typename Unsigned, int kWidth>
Unsigned RotateLeft(Unsigned value, uint32_t count) {
  const uint32_t k = count & (kWidth - 1);
  // Without this return, a 32-bit value would be shifted by 32, which C++ leaves undefined.
  if (k == 0) return value;
  return static_cast<Unsigned>((value << k) | (value >> (kWidth - k)));
}

// Mirrors RotateLeft: 0x01 rotated right by 1 on 8 bits gives 0x80.
template <typename Unsigned, int kWidth>
Unsigned RotateRight(Unsigned value, uint32_t count) {
  const uint32_t k = count & (kWidth - 1);
  if (k == 0) return value;
  return static_cast<Unsigned>((value >> k) | (value << (kWidth - k)));
}

}  // namespace
}  // namespace numbers

// ---- shifts and rotations ----------------------------------------------------------

QUENDLE_API uint8_t QCALL ShlByte(uint8_t value, int32_t count) {
  // Only the low three bits of the count are used, so a count of 8 shifts by 0 and -1 shifts by 7;
  // bits pushed past bit 7 are dropped by the cast.
  return static_cast<uint8_t>(value << (static_cast<uint32_t>(count) & 7));
}
QUENDLE_API uint8_t QCALL ShrByte(uint8_t value, int32_t count) {
  return static_cast<uint8_t>(value >> (static_cast<uint32_t>(count) & 7));
}
QUENDLE_API int16_t QCALL ShlInt(int16_t value, int32_t count) {
  // The shift runs on the zero-extended 32-bit copy, and the cast to 16 bits drops whatever moved
  // above bit 15.
  const uint32_t v = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(v << (static_cast<uint32_t>(count) & 15)));
}
QUENDLE_API int16_t QCALL ShrInt(int16_t value, int32_t count) {
  // Zero extension makes this a logical shift: ShrInt(-2, 1) gives 0x7FFF (32767), not -1.
  const uint32_t v = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(v >> (static_cast<uint32_t>(count) & 15)));
}
QUENDLE_API int32_t QCALL ShlLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) << (static_cast<uint32_t>(count) & 31));
}
QUENDLE_API int32_t QCALL ShrLong(int32_t value, int32_t count) {
  // Also logical: ShrLong(-1, 28) gives 15.
  return static_cast<int32_t>(static_cast<uint32_t>(value) >> (static_cast<uint32_t>(count) & 31));
}

// The count is reduced modulo the width inside RotateLeft, so -1 on a byte rotates by 7.
QUENDLE_API uint8_t QCALL RotlByte(uint8_t value, int32_t count) {
  return numbers::RotateLeft<uint8_t, 8>(value, static_cast<uint32_t>(count));
}
QUENDLE_API uint8_t QCALL RotrByte(uint8_t value, int32_t count) {
  return numbers::RotateRight<uint8_t, 8>(value, static_cast<uint32_t>(count));
}
QUENDLE_API int16_t QCALL RotlInt(int16_t value, int32_t count) {
  return static_cast<int16_t>(numbers::RotateLeft<uint16_t, 16>(static_cast<uint16_t>(value), static_cast<uint32_t>(count)));
}
QUENDLE_API int16_t QCALL RotrInt(int16_t value, int32_t count) {
  return static_cast<int16_t>(numbers::RotateRight<uint16_t, 16>(static_cast<uint16_t>(value), static_cast<uint32_t>(count)));
}
QUENDLE_API int32_t QCALL RotlLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(numbers::RotateLeft<uint32_t, 32>(static_cast<uint32_t>(value), static_cast<uint32_t>(count)));
}
QUENDLE_API int32_t QCALL RotrLong(int32_t value, int32_t count) {
  return static_cast<int32_t>(numbers::RotateRight<uint32_t, 32>(static_cast<uint32_t>(value), static_cast<uint32_t>(count)));
}

// ---- byte order: the two halves exchanged in place ------------------------------------

QUENDLE_API uint8_t QCALL RotateByte(uint8_t *value) {
  // Exchanges the two nibbles in place: 0x12 becomes 0x21.
  if (!value) return 0;
  *value = static_cast<uint8_t>((*value >> 4) | ((*value & 0x0F) << 4));
  return *value;
}

// The swapped int16_t is sign-extended into the result: 0x00FF becomes 0xFF00, returned as -256.
QUENDLE_API int32_t QCALL RotateInt(int16_t *value) {
  if (!value) return 0;
  uint16_t v = static_cast<uint16_t>(*value);
  *value = static_cast<int16_t>(static_cast<uint16_t>((v >> 8) | (v << 8)));
  return *value;
}

QUENDLE_API int32_t QCALL RotateLong(int32_t *value) {
  if (!value) return 0;
  uint32_t v = static_cast<uint32_t>(*value);
  // Reverses all four bytes: 0x11223344 becomes 0x44332211.
  v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  *value = static_cast<int32_t>(v);
  return *value;
}

// ---- halves of words and bytes ---------------------------------------------------------

QUENDLE_API int32_t QCALL HiWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }
// Going through uint16_t keeps the result in 0..255: HiByte(-1) gives 255.
QUENDLE_API int32_t QCALL HiByte(int16_t value) { return (static_cast<uint16_t>(value) >> 8) & 0xFF; }
// The cast to int16_t can make the half negative: 0x12348000 gives -32768.
QUENDLE_API int16_t QCALL LoWord(int32_t value) { return static_cast<int16_t>(value & 0xFFFF); }
QUENDLE_API int32_t QCALL LoByte(int16_t value) { return static_cast<uint16_t>(value) & 0xFF; }
