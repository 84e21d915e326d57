// cipher.h -- the password stream cipher behind EncryptString. Its keystream
// (the LCG seeds and the order of draws) is part of the stored container
// format, so it must stay bit for bit as it is.
#ifndef QUENDLE_CODECS_CIPHER_H
#define QUENDLE_CODECS_CIPHER_H

#include <cstdint>
#include <vector>

namespace codecs {

// Sum of the text's bytes as signed 8-bit values, in 32-bit two's complement.
int32_t PasswordChecksum(const char *text);

// Seed used instead of a computed seed of 0, which would otherwise mean "seed
// from the clock" and make the data impossible to decipher.
constexpr uint32_t kZeroSeedSubstitute = 1;

// The cipher's draws do not depend on the data, so they are computed ahead a
// block at a time on independent LCG chains (each chain jumps kDrawChains
// steps per draw), which removes the one-multiply-at-a-time latency from the
// byte loop. Each draw gets a slot of kDrawSlotBytes bytes; the byte the
// cipher uses, bits 16..23 of the state, sits at kDrawByteOffset in its slot
// (the vector filler stores whole 64-bit lanes, the portable one that byte).
constexpr int kDrawChains = 8;
// Small blocks keep the filling and the byte loop close enough together for
// the processor to overlap them (measured: 128 draws beat 256 and 512).
constexpr int kBlockDraws = 128;
constexpr int kDrawSlotBytes = 8;
constexpr int kDrawByteOffset = 2;
static_assert(kBlockDraws % kDrawChains == 0, "blocks hold whole rounds of the chains");

struct DrawChains {
  uint32_t state[kDrawChains];  // state[j]: the state of draw j of the next round
};
struct DrawBlock {
  alignas(16) uint8_t slots[kBlockDraws * kDrawSlotBytes];
};

// The chains for the draws that follow seeding the LCG with seed.
DrawChains StartDrawChains(uint32_t seed);
// Writes the next kBlockDraws draws into block and moves the chains past them.
// The last block of a run may hold draws the cipher does not use.
void FillDrawsPortable(DrawChains &chains, DrawBlock &block);
// The same with the vector unit the cipher currently uses; identical results.
void FillDraws(DrawChains &chains, DrawBlock &block);
inline uint8_t DrawByte(const DrawBlock &block, int n) {
  return block.slots[n * kDrawSlotBytes + kDrawByteOffset];
}

// The ways of filling a block, narrowest first. The binaries are built for the
// oldest supported processor, so the wider ones are compiled per function and
// chosen when the running processor (and the system) supports them.
enum class DrawPath { kPortable, kSse2, kAvx2, kAvx512, kCount };
const char *DrawPathName(DrawPath path);
bool DrawPathSupported(DrawPath path);
// The widest supported path, used unless one is forced.
DrawPath WidestDrawPath();
DrawPath CurrentDrawPath();
// Makes every later fill use path (process-wide; meant for tests and
// benchmarks). false, changing nothing, when the path is not supported here.
bool ForceDrawPath(DrawPath path);

// The cipher's whole state between chunks: the data of one EncryptString call
// may be fed in pieces of any size, in order, with the same result.
struct CipherState {
  std::vector<uint8_t> password;  // without its terminating zero; never empty
  uint32_t passwordPosition;      // simple mode: the password byte for the next data byte
  bool tableMode;
  uint8_t table[256];
  uint32_t length;  // the total the keystream is made for
  uint32_t done;    // bytes enciphered so far
  uint32_t seed;    // of the data draws, to leave the LCG where one-by-one drawing would
  DrawChains chains;
  DrawBlock block;
  int drawsUsed;  // of block; kBlockDraws means the next draw needs a fresh block
};

// Prepares state for length bytes (length > 0, password non-empty); mode 0
// is the simple cipher, any other the table cipher.
void StartCipher(CipherState &state, const char *password, const char *secondKey, int16_t mode, uint32_t length);
// Enciphers the next count bytes in place. false, touching nothing, when they
// would run past the length the state was started with. Feeding the last byte
// leaves the thread's LCG after the cipher's last draw.
bool FeedCipher(CipherState &state, uint8_t *data, uint32_t count);

}  // namespace codecs

#endif
