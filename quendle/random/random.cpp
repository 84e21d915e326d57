// random.cpp -- the LCG and MT19937 generators, their range draws, random
// texts, and the exports built on them.
#include "random/random.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "frame/bytestring.h"
#include "platform/entropy.h"
#include "platform/system.h"

namespace random_numbers {
namespace {

// Each thread starts at state 1. A thread that never seeds therefore draws the same sequence on
// every run.
thread_local uint32_t tLcgState = 1;

// MT19937 as published: 624 words, tempering constants below.
constexpr int kMtWords = 624;
constexpr int kMtShift = 397;
constexpr uint32_t kMtMatrix = 0x9908B0DFu;
constexpr uint32_t kMtUpper = 0x80000000u;
constexpr uint32_t kMtLower = 0x7FFFFFFFu;
constexpr uint32_t kMtDefaultSeed = 5489;
// An index past the table marks a generator never initialised. MersenneWord then seeds it with
// 5489 on first use.
constexpr int kMtUninitialised = kMtWords + 1;

// seeded is set only by InitMersenne. MersenneRange checks it and seeds from the clock.
// MersenneWord alone falls back to the default seed instead.
struct Mersenne {
  uint32_t words[kMtWords];
  int index = kMtUninitialised;
  bool seeded = false;
};
Mersenne gMersenne;

void InitMersenne(uint32_t seed) {
  gMersenne.words[0] = seed;
  for (int i = 1; i < kMtWords; ++i) {
    uint32_t prev = gMersenne.words[i - 1];
    // Each word mixes the previous word with its own index, so the table varies even for seed 0.
    gMersenne.words[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  // An index equal to the table size makes the first read regenerate the table.
  gMersenne.index = kMtWords;
  gMersenne.seeded = true;
}

void RegenerateMersenne() {
  uint32_t *mt = gMersenne.words;
  for (int i = 0; i < kMtWords; ++i) {
    // y joins the top bit of word i with the low 31 bits of the next word. The modulo wraps the
    // last word round to word 0, already renewed in this pass.
    uint32_t y = (mt[i] & kMtUpper) | (mt[(i + 1) % kMtWords] & kMtLower);
    mt[i] = mt[(i + kMtShift) % kMtWords] ^ (y >> 1) ^ ((y & 1) ? kMtMatrix : 0);
  }
  gMersenne.index = 0;
}

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

// rnd sends every draw for one character to the same generator.
char RandomCharacter(int32_t mode, bool useMersenne) {
  auto rnd = [useMersenne](int32_t low, int32_t high) {
    return useMersenne ? MersenneRange(low, high) : LcgRange(low, high);
  };
  switch (mode) {
    case 0: {
      int32_t letter = rnd(65, 90);
      int32_t lowerCase = rnd(0, 1);
      // OR with 32 sets the ASCII lower-case bit: letter 72 ('H') with lowerCase 1 gives 104
      // ('h').
      return static_cast<char>(letter | (lowerCase * 32));
    }
    case 1: return static_cast<char>(rnd(97, 122));
    case 2: return static_cast<char>(rnd(65, 90));
    case 3: return static_cast<char>(rnd(48, 57));
    // This mode can yield zero bytes. RandomText keeps them because it passes an explicit length.
    case 5: return static_cast<char>(rnd(0, 255));
    case 6: return kUpperHex[rnd(0, 15)];
    case 7: return static_cast<char>(rnd(48, 49));
    case 8: {
      int32_t top = rnd(48, 49);
      // top is 48 or 49, and the range is just 48 half the time, so '0' comes with probability
      // 3/4.
      return static_cast<char>(rnd(48, top));
    }
    case 9: {
      int32_t bottom = rnd(48, 49);
      // rnd(49, 48) swaps to 48..49, so '1' comes with probability 3/4.
      return static_cast<char>(rnd(49, bottom));
    }
    case 10: return kLowerHex[rnd(0, 15)];
    default: {
      // The letter-or-digit choice always comes from the LCG, whichever
      // generator draws the character itself.
      int32_t kind = LcgRange(0, 2);
      // kind 0 gives upper case, 1 lower case (via | 32), and 2 a digit, each a third of the time.
      if (kind == 2) return static_cast<char>(rnd(48, 57));
      return static_cast<char>(rnd(65, 90) | (kind * 32));
    }
  }
}

ByteString RandomText(int32_t length, int16_t mode, bool useMersenne) {
  if (length < 1) return nullptr;
  auto *buffer = static_cast<char *>(std::calloc(static_cast<size_t>(length) + 1, 1));
  if (!buffer) return nullptr;
  // Modes below 0 or above 11 become mode 0. Modes 4 and 11 pass through and reach the default
  // case.
  if (mode < 0 || mode > 11) mode = 0;
  GenerateRandomText(buffer, length, mode, useMersenne);
  ByteString result = frame::NewBinaryString(buffer, static_cast<uint32_t>(length));
  std::free(buffer);
  return result;
}

}  // namespace

uint32_t &LcgState() { return tLcgState; }

// The clock gives 0..999, so a reading of 0 stores state 0, which the LCG steps from like any
// other state.
void SeedLcg(uint32_t seed) { tLcgState = seed ? seed : platform::UtcMilliseconds(); }

void SeedMersenne(uint32_t seed) { InitMersenne(seed ? seed : platform::UtcMilliseconds()); }

uint32_t MersenneWord() {
  if (gMersenne.index == kMtUninitialised) InitMersenne(kMtDefaultSeed);
  // After 624 words have been read, the whole table is renewed in one pass.
  if (gMersenne.index >= kMtWords) RegenerateMersenne();
  uint32_t y = gMersenne.words[gMersenne.index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

int32_t LcgRange(int32_t low, int32_t high) {
  if (low == high) return low;
  if (low > high) std::swap(low, high);
  // The draw is 0..32767, so results never go above low + 32767. For example, Random(1,6) with a
  // draw of 20000 gives 20000 % 6 = 2, plus 1, so 3.
  int32_t draw = LcgDraw();
  // The span wraps in 32 bits; only the full 2^32 range makes it 0, and then
  // the raw draw is the answer.
  auto span = static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u);
  if (span == 0) return draw;
  return static_cast<int32_t>(static_cast<uint32_t>(draw % span) + static_cast<uint32_t>(low));
}

int32_t MersenneRange(int32_t low, int32_t high) {
  if (low == high) return low;
  if (low > high) std::swap(low, high);
  if (!gMersenne.seeded) SeedMersenne(0);
  uint32_t word = MersenneWord();
  // The arithmetic is unsigned. For MTRnd(-5,5), span is 11, word % 11 lies in 0..10, and adding
  // the wrapped low gives -5..5.
  uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
  if (span == 0) return static_cast<int32_t>(word);
  return static_cast<int32_t>(word % span + static_cast<uint32_t>(low));
}

void GenerateRandomText(char *buffer, int32_t count, int32_t mode, bool useMersenne) {
  if (count < 1) {
    buffer[0] = '\0';
    return;
  }
  std::memset(buffer, 0, static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) buffer[i] = RandomCharacter(mode, useMersenne);
  // The terminator sits at buffer[count], so the buffer needs count + 1 bytes.
  buffer[count] = '\0';
}

bool GenerateUnguessableText(char *buffer, int32_t count, int32_t mode) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static const char kLettersAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const char *alphabet;
  switch (mode) {
    case 0: alphabet = kLetters; break;
    // This points at the lower-case half of kLetters.
    case 1: alphabet = kLetters + 26; break;
    case 2: alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; break;
    case 3: alphabet = "0123456789"; break;
    case 6: alphabet = kUpperHex; break;
    default: alphabet = kLettersAndDigits; break;
  }
  const uint32_t size = static_cast<uint32_t>(std::strlen(alphabet));
  // Bytes at or above the last whole multiple of the alphabet's size are
  // dropped, so every character is equally likely.
  const uint32_t limit = 256 - 256 % size;
  uint8_t pool[64];
  // used starts at the pool's size so that the first pass fills the pool.
  size_t used = sizeof pool;
  for (int32_t i = 0; i < count;) {
    if (used == sizeof pool) {
      if (!platform::SecureRandomBytes(pool, sizeof pool)) return false;
      used = 0;
    }
    const uint8_t byte = pool[used++];
    if (byte < limit) buffer[i++] = alphabet[byte % size];
  }
  buffer[count < 0 ? 0 : count] = '\0';
  return true;
}

}  // namespace random_numbers

QUENDLE_API void QCALL Randomise(int16_t seed) {
  // The 16-bit seed is sign-extended: -1 seeds 0xFFFFFFFF, and 0 seeds from the clock.
  random_numbers::SeedLcg(static_cast<uint32_t>(static_cast<int32_t>(seed)));
}

QUENDLE_API int32_t QCALL Random(int32_t low, int32_t high) { return random_numbers::LcgRange(low, high); }

QUENDLE_API ByteString QCALL RandomStr(int32_t length, int16_t mode) {
  if (length < 1) return nullptr;
  // Reseeding the other generator here is long-standing behaviour that hosts
  // may observe through MTRnd; the text itself comes from the LCG.
  random_numbers::SeedMersenne(0);
  return random_numbers::RandomText(length, mode, false);
}

QUENDLE_API void QCALL MTRandomise(uint32_t seed) { random_numbers::SeedMersenne(seed); }

QUENDLE_API int32_t QCALL MTRnd(int32_t low, int32_t high) { return random_numbers::MersenneRange(low, high); }

QUENDLE_API double QCALL MTRndDouble(double low, double high) {
  // unit lies in [0,1]. MersenneWord is called directly, so an unseeded generator starts here from
  // 5489, not from the clock. For low 2 and high 10 the divisor is 9, so the result is 2 + unit.
  double unit = random_numbers::MersenneWord() * (1.0 / 4294967295.0);
  // A span of exactly -1 divides by zero and yields NaN, which is what the
  // host then sees.
  return low + std::fmod(unit, (high - low) + 1.0);
}

QUENDLE_API ByteString QCALL MTRandomStr(int32_t length, int16_t mode) {
  // No reseed happens here. An unseeded generator is seeded from the clock by the first
  // MersenneRange draw.
  return random_numbers::RandomText(length, mode, true);
}
