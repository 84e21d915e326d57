// cipher.h -- the password stream cipher behind EncryptString. Its keystream
// (the LCG seeds and the order of draws) is part of the stored container
// format, so it must stay bit for bit as it is.
#ifndef QUENDLE_CODECS_CIPHER_H
#define QUENDLE_CODECS_CIPHER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/random.h"

namespace codecs {

// Sum of the text's bytes as signed 8-bit values, in 32-bit two's complement.
int32_t PasswordChecksum(const char *text);

// Seed used instead of a computed seed of 0, which would otherwise mean "seed
// from the clock" and make the data impossible to decipher.
constexpr uint32_t kZeroSeedSubstitute = 1;

// The cipher's draws do not depend on the data, so they are computed ahead a
// block at a time on kDrawLanes independent LCG chains, which removes the
// one-multiply-at-a-time latency from the byte loops, and each draw is kept as
// the one byte the cipher uses (bits 16..23 of the state). The draws form one
// stream in the simple mode (draw n for byte n) and two in the table mode
// (draws 2n and 2n + 1 for byte n), so that a loop reads the draws it needs
// side by side, a word at a time if it likes.
constexpr int kDrawLanes = 16;
// Long enough to amortise the filling, short enough for the filled draws to
// stay in the nearest cache and for the filling to overlap the byte loop.
constexpr int kStreamDraws = 256;

constexpr int kStreamRounds = kStreamDraws / kDrawLanes;
static_assert(kStreamDraws % kDrawLanes == 0, "blocks hold whole rounds of the lanes");

// Draws stride apart in the LCG's sequence, from a given one on.
struct DrawStream {
  uint32_t state[kDrawLanes];  // state[j]: the LCG state that gives draw j of the stream's next block
  // jumps[m] moves a state m rounds (m * kDrawLanes draws) along the stream,
  // so that a filler can work on several rounds at once instead of waiting
  // for each round's multiplies before starting the next.
  LcgJump jumps[kStreamRounds + 1];
};

// The stream of draws first, first + stride, first + 2 * stride, ... (draw 0
// being the first after seeding the LCG with seed).
DrawStream StartDrawStream(uint32_t seed, uint32_t first, uint32_t stride);
// Moves a stream started with the same stride to draw first.
void MoveDrawStream(DrawStream &stream, uint32_t seed, uint32_t first, uint32_t stride);
// Writes the stream's next kStreamDraws draws to out and moves past them.
// The last block of a run may hold draws the cipher does not use.
void FillDrawsPortable(DrawStream &stream, uint8_t *out);
// The same with the vector unit the cipher currently uses; identical results.
void FillDraws(DrawStream &stream, uint8_t *out);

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

// The table mode's exchanges depend only on the draws, never on the data, so
// a stretch of the walk can be taken ahead, on another processor, from a
// table of positions (the identity) instead of the real table: it gives, for
// each byte, the position whose entry the real walk will read there, and the
// order the stretch leaves the positions in. When the cipher reaches a
// stretch walked ahead, each of its bytes takes the entry at its position
// (plus its draw), and the table moves on by that order; the stretches no
// helper has finished, the cipher walks itself. So the result never depends
// on how far the helper got.
constexpr uint32_t kStretch = 64 << 10;  // bytes; whole blocks
static_assert(kStretch % kStreamDraws == 0, "stretches start with a block");
// Table-mode data of at least this length gets a helper thread when the
// machine has more than one processor.
constexpr uint32_t kWalkAheadFrom = 1 << 20;
class WalkAhead;
struct WalkAheadEnd {
  void operator()(WalkAhead *helper) const;
};
// Which later table-mode ciphers walk ahead (process-wide; the default is
// kByMachine; the others are meant for tests and benchmarks): kAlways gives
// every cipher of more than one stretch a helper thread, whatever the
// processor count; kInCaller has the cipher walk every second stretch ahead
// itself before taking it, with no thread, so that each way of enciphering a
// stretch follows the other; kNever walks on one thread as it comes.
enum class WalkAheadRule { kByMachine, kAlways, kInCaller, kNever };
void SetWalkAheadRule(WalkAheadRule rule);
// Stretches taken from helpers so far in this process (for tests and
// benchmarks).
uint64_t StretchesTakenAhead();

// The cipher's whole state between chunks: the data of one EncryptString call
// may be fed in pieces of any size, in order, with the same result.
struct CipherState {
  // Simple mode: the password (without its terminating zero) repeated to
  // passwordLength + kStreamDraws bytes, so that the password bytes for any
  // block sit side by side from passwordPosition on.
  std::vector<uint8_t> passwordRun;
  uint32_t passwordLength;    // never 0
  uint32_t passwordPosition;  // the password byte for the next data byte
  bool tableMode;
  uint8_t table[256];
  uint32_t length;  // the total the keystream is made for
  uint32_t done;    // bytes enciphered so far
  uint32_t seed;    // of the data draws, to leave the LCG where one-by-one drawing would
  // Simple mode uses stream 0 only; the table mode's byte n uses draw n of
  // stream 0 for the keystream and the first exchanged entry, and draw n of
  // stream 1 for the second.
  DrawStream streams[2];
  uint8_t draws[2][kStreamDraws];
  int drawsUsed;  // of each stream's block; kStreamDraws means the next byte needs fresh blocks
  // Table mode: the helper walking ahead, once a long piece has started one
  // (none on one processor, or when no thread could be had), and the
  // stretch being taken from it, if any (the slot's index; -1 when walking).
  std::unique_ptr<WalkAhead, WalkAheadEnd> ahead;
  bool aheadTried = false;
  int takingSlot = -1;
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
