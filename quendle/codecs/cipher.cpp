// cipher.cpp -- EncryptString: an XOR keystream from the LCG, in a simple mode
// and a table mode whose 256-byte table is keyed by the password and an
// optional second key and shuffled as the data goes by. Both modes are their
// own inverse.
//
// A byte-at-a-time loop waits on two dependent LCG multiplies per byte in
// table mode. The draws depend only on the seed, so they are computed ahead in
// blocks (see DrawBlock) with the widest vector unit the processor has, and
// the byte loops only look them up; the table exchanges stay strictly in
// order, since each one changes the table the next byte reads. The whole state
// lives in a CipherState, so the data can also be fed in chunks.
#include "codecs/cipher.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "codecs/random.h"
#include "quendle.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define QUENDLE_X86_VECTORS 1
#endif

namespace codecs {
namespace {

constexpr uint32_t kGoldenRatio = 2654435769u;  // 0x9E3779B9
constexpr int kTableSize = 256;
// A block feeds kBlockDraws / 2 table-mode bytes (two draws each), a whole
// fraction of the table, and blocks start at byte multiples of it, so the
// bytes of one block never wrap round the table.
constexpr uint32_t kTableBlockBytes = kBlockDraws / 2;
static_assert(kTableSize % kTableBlockBytes == 0, "table-mode blocks line up with the table");

constexpr LcgJump kRoundJump = LcgJumpAhead(kDrawChains);

uint32_t CipherSeed(uint32_t seed) { return seed ? seed : kZeroSeedSubstitute; }

DrawChains StartChains(uint32_t seed) {
  DrawChains chains;
  uint32_t state = seed;
  for (uint32_t &chain : chains.state) chain = state = LcgAdvance(state, LcgJumpAhead(1));
  return chains;
}

void FillScalar(DrawChains &chains, DrawBlock &block) {
  uint32_t state[kDrawChains];
  std::memcpy(state, chains.state, sizeof state);
  for (int round = 0; round < kBlockDraws; round += kDrawChains) {
    uint8_t *slot = block.slots + round * kDrawSlotBytes + kDrawByteOffset;
    for (int j = 0; j < kDrawChains; ++j) {
      slot[j * kDrawSlotBytes] = static_cast<uint8_t>(state[j] >> 16);
      state[j] = LcgAdvance(state[j], kRoundJump);
    }
  }
  std::memcpy(chains.state, state, sizeof state);
}

#if defined(QUENDLE_X86_VECTORS)
// The vector fillers keep each chain in the low half of a 64-bit lane:
// _mm*_mul_epu32 multiplies exactly those halves, and the lane is stored
// whole, which on these little-endian targets puts state bits 16..23 at byte
// 2 of the draw's slot (the high halves hold junk no one reads). Stores are
// unaligned ones: the Windows stacks do not promise 32- or 64-byte alignment.
static_assert(kDrawSlotBytes == 8 && kDrawByteOffset == 2, "slot layout of the vector fillers");
static_assert(kDrawChains == 8, "the vector fillers hold eight chains");

__attribute__((target("sse2"))) void FillSse2(DrawChains &chains, DrawBlock &block) {
  constexpr int kRegisters = kDrawChains / 2;
  const __m128i multiplier = _mm_set1_epi64x(kRoundJump.multiplier);
  const __m128i increment = _mm_set1_epi64x(kRoundJump.increment);
  __m128i lanes[kRegisters];
  for (int q = 0; q < kRegisters; ++q) {
    lanes[q] = _mm_set_epi64x(chains.state[2 * q + 1], chains.state[2 * q]);
  }
  for (int round = 0; round < kBlockDraws; round += kDrawChains) {
    auto *out = reinterpret_cast<__m128i *>(block.slots + round * kDrawSlotBytes);
    for (int q = 0; q < kRegisters; ++q) {
      _mm_storeu_si128(out + q, lanes[q]);
      lanes[q] = _mm_add_epi32(_mm_mul_epu32(lanes[q], multiplier), increment);
    }
  }
  for (int q = 0; q < kRegisters; ++q) {
    chains.state[2 * q] = static_cast<uint32_t>(_mm_cvtsi128_si32(lanes[q]));
    chains.state[2 * q + 1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(lanes[q], 8)));
  }
}

__attribute__((target("avx2"))) void FillAvx2(DrawChains &chains, DrawBlock &block) {
  const __m256i multiplier = _mm256_set1_epi64x(kRoundJump.multiplier);
  const __m256i increment = _mm256_set1_epi64x(kRoundJump.increment);
  __m256i low = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(chains.state)));
  __m256i high = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(chains.state + 4)));
  for (int round = 0; round < kBlockDraws; round += kDrawChains) {
    auto *out = reinterpret_cast<__m256i *>(block.slots + round * kDrawSlotBytes);
    _mm256_storeu_si256(out, low);
    _mm256_storeu_si256(out + 1, high);
    low = _mm256_add_epi32(_mm256_mul_epu32(low, multiplier), increment);
    high = _mm256_add_epi32(_mm256_mul_epu32(high, multiplier), increment);
  }
  const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(chains.state),
                   _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(low, lowHalves)));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(chains.state + 4),
                   _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(high, lowHalves)));
}

// One register holds a whole round, so two registers hold two consecutive
// rounds and each jumps two rounds at a time: two independent multiplies in
// flight instead of one chain of them.
constexpr LcgJump kDoubleRoundJump = LcgJumpAhead(2 * kDrawChains);
static_assert((kBlockDraws / kDrawChains) % 2 == 0, "blocks hold whole pairs of rounds");

__attribute__((target("avx512f"))) void FillAvx512(DrawChains &chains, DrawBlock &block) {
  // The zero-masked forms: the plain ones start from an "undefined" register
  // that some compilers warn about as uninitialised.
  const __mmask8 kAllLanes = 0xFF;
  const __m512i multiplier = _mm512_set1_epi64(kDoubleRoundJump.multiplier);
  const __m512i increment = _mm512_set1_epi64(kDoubleRoundJump.increment);
  __m512i even = _mm512_maskz_cvtepu32_epi64(kAllLanes, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chains.state)));
  __m512i odd = _mm512_add_epi32(_mm512_maskz_mul_epu32(kAllLanes, even, _mm512_set1_epi64(kRoundJump.multiplier)),
                                 _mm512_set1_epi64(kRoundJump.increment));
  for (int round = 0; round < kBlockDraws; round += 2 * kDrawChains) {
    uint8_t *out = block.slots + round * kDrawSlotBytes;
    _mm512_storeu_si512(out, even);
    _mm512_storeu_si512(out + kDrawChains * kDrawSlotBytes, odd);
    even = _mm512_add_epi32(_mm512_maskz_mul_epu32(kAllLanes, even, multiplier), increment);
    odd = _mm512_add_epi32(_mm512_maskz_mul_epu32(kAllLanes, odd, multiplier), increment);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i *>(chains.state), _mm512_maskz_cvtepi64_epi32(kAllLanes, even));
}
#endif

using Filler = void (*)(DrawChains &, DrawBlock &);

Filler FillerFor(DrawPath path) {
  switch (path) {
#if defined(QUENDLE_X86_VECTORS)
    case DrawPath::kSse2: return FillSse2;
    case DrawPath::kAvx2: return FillAvx2;
    case DrawPath::kAvx512: return FillAvx512;
#endif
    default: return FillScalar;
  }
}

std::atomic<DrawPath> &ActivePath() {
  static std::atomic<DrawPath> path{WidestDrawPath()};
  return path;
}

Filler ActiveFiller() { return FillerFor(ActivePath().load(std::memory_order_relaxed)); }

void BuildTable(uint8_t table[kTableSize], const uint8_t *password, uint32_t passwordLength,
                const char *secondKey, uint32_t length) {
  size_t keyLength = secondKey ? std::strlen(secondKey) : 0;
  for (int i = 0; i < kTableSize; ++i) {
    table[i] = keyLength ? static_cast<uint8_t>(secondKey[i % keyLength]) : static_cast<uint8_t>(i);
  }
  uint32_t state = CipherSeed(kGoldenRatio / length);
  for (int i = 0; i < kTableSize; ++i) table[i] ^= password[i % passwordLength];
  for (int round = 0; round < kTableSize; ++round) {
    uint8_t x = static_cast<uint8_t>(LcgStep(state));
    uint8_t y = static_cast<uint8_t>(LcgStep(state));
    std::swap(table[x], table[y]);
  }
}

// Enciphers count bytes (at most what is left of the current block) and
// returns the draws they used.
int SimpleBytes(CipherState &state, uint8_t *out, uint32_t count) {
  const uint8_t *password = state.password.data();
  const uint32_t passwordLength = static_cast<uint32_t>(state.password.size());
  uint32_t p = state.passwordPosition;
  const int first = state.drawsUsed;
  for (uint32_t k = 0; k < count; ++k) {
    out[k] ^= DrawByte(state.block, first + static_cast<int>(k)) ^ password[p];
    if (++p == passwordLength) p = 0;
  }
  state.passwordPosition = p;
  return static_cast<int>(count);
}

int TableBytes(CipherState &state, uint8_t *out, uint32_t count) {
  uint8_t *table = state.table;
  const uint8_t *position = table + (state.done & 0xFF);  // byte done + k reads table[(done + k) & 0xFF]
  const int first = state.drawsUsed;
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t r = DrawByte(state.block, first + static_cast<int>(2 * k));
    const uint8_t r2 = DrawByte(state.block, first + static_cast<int>(2 * k + 1));
    out[k] ^= position[k] ^ r;
    const uint8_t a = table[r];
    table[r] = table[r2];
    table[r2] = a;
  }
  return static_cast<int>(2 * count);
}

}  // namespace

const char *DrawPathName(DrawPath path) {
  switch (path) {
    case DrawPath::kPortable: return "portable";
    case DrawPath::kSse2: return "SSE2";
    case DrawPath::kAvx2: return "AVX2";
    case DrawPath::kAvx512: return "AVX-512";
    default: return "?";
  }
}

bool DrawPathSupported(DrawPath path) {
  switch (path) {
    case DrawPath::kPortable: return true;
#if defined(QUENDLE_X86_VECTORS)
    // The processor check also asks whether the system saves the wide
    // registers across thread switches.
    case DrawPath::kSse2: __builtin_cpu_init(); return __builtin_cpu_supports("sse2");
    case DrawPath::kAvx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
    case DrawPath::kAvx512: __builtin_cpu_init(); return __builtin_cpu_supports("avx512f");
#endif
    default: return false;
  }
}

DrawPath WidestDrawPath() {
  for (DrawPath path : {DrawPath::kAvx512, DrawPath::kAvx2, DrawPath::kSse2}) {
    if (DrawPathSupported(path)) return path;
  }
  return DrawPath::kPortable;
}

DrawPath CurrentDrawPath() { return ActivePath().load(std::memory_order_relaxed); }

bool ForceDrawPath(DrawPath path) {
  if (!DrawPathSupported(path)) return false;
  ActivePath().store(path, std::memory_order_relaxed);
  return true;
}

DrawChains StartDrawChains(uint32_t seed) { return StartChains(seed); }
void FillDrawsPortable(DrawChains &chains, DrawBlock &block) { FillScalar(chains, block); }
void FillDraws(DrawChains &chains, DrawBlock &block) { ActiveFiller()(chains, block); }

int32_t PasswordChecksum(const char *text) {
  uint32_t sum = 0;
  for (; text && *text; ++text) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*text)));
  return static_cast<int32_t>(sum);
}

void StartCipher(CipherState &state, const char *password, const char *secondKey, int16_t mode, uint32_t length) {
  const auto *key = reinterpret_cast<const uint8_t *>(password);
  state.password.assign(key, key + std::strlen(password));
  state.passwordPosition = 0;
  state.tableMode = mode != 0;
  state.length = length;
  state.done = 0;
  const uint32_t checksum = static_cast<uint32_t>(PasswordChecksum(password));
  if (state.tableMode) {
    BuildTable(state.table, state.password.data(), static_cast<uint32_t>(state.password.size()), secondKey, length);
    state.seed = CipherSeed(checksum | (length & 0xFFFF));
  } else {
    state.seed = CipherSeed(checksum);
  }
  state.chains = StartChains(state.seed);
  state.drawsUsed = kBlockDraws;
}

bool FeedCipher(CipherState &state, uint8_t *data, uint32_t count) {
  if (count > state.length - state.done) return false;
  const Filler fill = ActiveFiller();
  const int drawsPerByte = state.tableMode ? 2 : 1;
  while (count) {
    if (state.drawsUsed == kBlockDraws) {
      fill(state.chains, state.block);
      state.drawsUsed = 0;
    }
    const uint32_t room = static_cast<uint32_t>((kBlockDraws - state.drawsUsed) / drawsPerByte);
    const uint32_t run = std::min(count, room);
    state.drawsUsed += state.tableMode ? TableBytes(state, data, run) : SimpleBytes(state, data, run);
    state.done += run;
    data += run;
    count -= run;
  }
  if (state.done == state.length) {
    // The LCG carries on from the last draw, as if drawn one by one; in table
    // mode 2 * length fits in 32 bits for any positive 32-bit length.
    LcgState() = LcgAdvance(state.seed, LcgJumpAhead(static_cast<uint32_t>(drawsPerByte) * state.length));
  }
  return true;
}

}  // namespace codecs

QUENDLE_API int16_t QCALL EncryptString(char *data, int32_t length, const char *password, const char *secondKey,
                                        int16_t mode) {
  // A null buffer is refused like every other export's null pointer.
  if (!data || !password || !*password || length <= 0) return 0;
  try {
    codecs::CipherState state;
    codecs::StartCipher(state, password, secondKey, mode, static_cast<uint32_t>(length));
    codecs::FeedCipher(state, reinterpret_cast<uint8_t *>(data), static_cast<uint32_t>(length));
  } catch (const std::bad_alloc &) {
    return 0;  // no room for the password's copy
  }
  return -1;
}

struct QuendleCipher {
  codecs::CipherState state;
};

QUENDLE_API QuendleCipher *QCALL CipherStart(const char *password, const char *secondKey, int16_t mode,
                                             int32_t length) {
  if (!password || !*password || length <= 0) return nullptr;
  auto *cipher = new (std::nothrow) QuendleCipher;
  if (!cipher) return nullptr;
  try {
    codecs::StartCipher(cipher->state, password, secondKey, mode, static_cast<uint32_t>(length));
  } catch (const std::bad_alloc &) {
    delete cipher;
    return nullptr;
  }
  return cipher;
}

QUENDLE_API int16_t QCALL CipherFeed(QuendleCipher *cipher, char *data, int32_t count) {
  if (!cipher || count < 0 || (!data && count > 0)) return 0;
  return codecs::FeedCipher(cipher->state, reinterpret_cast<uint8_t *>(data), static_cast<uint32_t>(count)) ? -1 : 0;
}

QUENDLE_API int16_t QCALL CipherEnd(QuendleCipher *cipher) {
  if (!cipher) return 0;
  const bool complete = cipher->state.done == cipher->state.length;
  delete cipher;
  return complete ? -1 : 0;
}
