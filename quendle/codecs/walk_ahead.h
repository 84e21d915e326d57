// walk_ahead.h -- the table cipher's helper thread, which walks stretches of
// the table ahead of the cipher on another processor.
//
// The table mode's exchanges depend only on the draws, never on the data, so
// a stretch of the walk can be taken ahead, on another processor, from a
// table of positions (the identity) instead of the real table: it gives, for
// each byte, the position whose entry the real walk will read there, and the
// order the stretch leaves the positions in. When the cipher reaches a
// stretch walked ahead, each of its bytes takes the entry at its position
// (plus its draw), and the table moves on by that order; the stretches no
// helper has finished, the cipher walks itself. So the result never depends
// on how far the helper got.
#ifndef QUENDLE_CODECS_WALK_AHEAD_H
#define QUENDLE_CODECS_WALK_AHEAD_H

#include <atomic>
#include <cstdint>

#include "codecs/cipher_draws.h"

namespace codecs {

constexpr int kTableSize = 256;

constexpr uint32_t kStretch = 64 << 10;  // bytes; whole blocks
static_assert(kStretch % kStreamDraws == 0, "stretches start with a block");
// Table-mode data of at least this length gets a helper thread when the
// machine has more than one processor.
constexpr uint32_t kWalkAheadFrom = 1 << 20;

// How many bytes a helper walks between looks at whether its cipher has
// ended or the cipher has overtaken it.
constexpr uint32_t kCheckEvery = 4096;
static_assert(kStretch % kCheckEvery == 0, "looks fall on the same bytes of every stretch");

constexpr uint32_t kNoStretch = UINT32_MAX;

// A stretch walked ahead: each byte's position and draw, and the order the
// stretch leaves the positions in. index says which stretch the slot holds,
// ready that it was walked to its end; the helper writes a slot only while
// the caller has not reached its stretch, and the caller reads it only once
// ready.
struct AheadStretch {
  std::atomic<uint32_t> index{kNoStretch};
  std::atomic<bool> ready{false};
  uint8_t order[kTableSize];
  alignas(64) uint8_t positions[kStretch];
  alignas(64) uint8_t draws[kStretch];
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
// Helper threads running now, those of ended ciphers that have not yet
// noticed included (for tests).
int WalkAheadThreads();

class WalkAhead;

// A helper for a table cipher of length bytes whose data draws start from
// seed, the caller being at stretch callerAt; null when the rule wants none
// for this length, when as many helpers as processors are still running, or
// when no thread could be had.
WalkAhead *StartWalkAhead(uint32_t seed, uint32_t length, uint32_t callerAt);
// The caller has reached stretch (and only moves on from there): the stretch
// walked ahead for it, or null when the caller walks it itself.
const AheadStretch *ReachStretch(WalkAhead &helper, uint32_t stretch);
// Lets the helper go without waiting for it: its thread runs at the idle
// priority, so on busy processors it may not run again for a long while.
// When it does, it stops within kCheckEvery bytes of work and frees itself.
void EndWalkAhead(WalkAhead *helper);

struct WalkAheadEnd {
  void operator()(WalkAhead *helper) const { EndWalkAhead(helper); }
};

}  // namespace codecs

#endif
