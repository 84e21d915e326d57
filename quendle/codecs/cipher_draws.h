// cipher_draws.h -- the cipher's LCG draws, computed ahead a block at a time.
// They are part of the stored keystream, so every way of filling a block must
// give the draws the LCG gives one by one.
#ifndef QUENDLE_CODECS_CIPHER_DRAWS_H
#define QUENDLE_CODECS_CIPHER_DRAWS_H

#include <cstdint>

#include "random/random.h"

namespace codecs {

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
  random_numbers::LcgJump jumps[kStreamRounds + 1];
};

// The stream of draws first, first + stride, first + 2 * stride, ... (draw 0
// being the first after seeding the LCG with seed).
DrawStream StartDrawStream(uint32_t seed, uint32_t first, uint32_t stride);
// Moves a stream started with the same stride to draw first.
void MoveDrawStream(DrawStream &stream, uint32_t seed, uint32_t first, uint32_t stride);

// Writes the stream's next kStreamDraws draws to out and moves past them.
// The last block of a run may hold draws the cipher does not use.
using DrawFiller = void (*)(DrawStream &stream, uint8_t *out);
void FillDrawsPortable(DrawStream &stream, uint8_t *out);
// The same with the vector unit the cipher currently uses; identical results.
void FillDraws(DrawStream &stream, uint8_t *out);
// The filler FillDraws uses now, for loops that fill many blocks.
DrawFiller CurrentDrawFiller();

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

}  // namespace codecs

#endif
