// cipher_draws.cpp -- filling blocks of the cipher's LCG draws: a portable
// filler and SSE2, AVX2 and AVX-512 ones, chosen by what the processor runs.
#include "codecs/cipher_draws.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define QUENDLE_X86_VECTORS 1
#endif

namespace codecs {

using random_numbers::LcgAdvance;
using random_numbers::LcgJump;
using random_numbers::LcgJumpAhead;

namespace {

void FillScalar(DrawStream &stream, uint8_t *out) {
  uint32_t state[kDrawLanes];
  std::memcpy(state, stream.state, sizeof state);
  const LcgJump round = stream.jumps[1];
  for (int n = 0; n < kStreamDraws; n += kDrawLanes) {
    for (int j = 0; j < kDrawLanes; ++j) {
      out[n + j] = static_cast<uint8_t>(state[j] >> 16);
      state[j] = LcgAdvance(state[j], round);
    }
  }
  std::memcpy(stream.state, state, sizeof state);
}

#if defined(QUENDLE_X86_VECTORS)
// The vector fillers hold one chain per 32-bit lane. Loads and stores are
// unaligned ones: the Windows stacks do not promise 32- or 64-byte alignment.
static_assert(kDrawLanes == 16, "the vector fillers hold sixteen chains");

// Bits 16..31 of each lane's state as a signed value, which the pack to 16
// bits keeps exactly; the mask keeps their low byte, the draw, so that the
// pack to bytes that follows cannot saturate.
__attribute__((target("sse2"))) __m128i DrawWords(__m128i a, __m128i b) {
  return _mm_and_si128(_mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16)), _mm_set1_epi16(0xFF));
}

// SSE2 has no 32-bit multiply that keeps the low halves, only one of the low
// halves of 64-bit lanes, so this filler keeps two chains per register, each
// in the low half of a 64-bit lane (the high halves hold junk no one reads),
// and computes each round straight from the block's first (see
// DrawStream::jumps), so that the rounds do not wait for each other.
__attribute__((target("sse2"))) void FillSse2(DrawStream &stream, uint8_t *out) {
  constexpr int kRegisters = kDrawLanes / 2;
  __m128i first[kRegisters];
  for (int q = 0; q < kRegisters; ++q) {
    first[q] = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(stream.state + 2 * q)),
                                  _mm_setzero_si128());
  }
  for (int m = 0; m <= kStreamRounds; ++m) {
    const __m128i multiplier = _mm_set1_epi32(static_cast<int>(stream.jumps[m].multiplier));
    const __m128i increment = _mm_set1_epi32(static_cast<int>(stream.jumps[m].increment));
    __m128i states[kRegisters / 2];  // the round's sixteen states, four to a register
    for (int q = 0; q < kRegisters; q += 2) {
      const __m128i even = _mm_add_epi32(_mm_mul_epu32(first[q], multiplier), increment);
      const __m128i odd = _mm_add_epi32(_mm_mul_epu32(first[q + 1], multiplier), increment);
      states[q / 2] = _mm_castps_si128(
          _mm_shuffle_ps(_mm_castsi128_ps(even), _mm_castsi128_ps(odd), _MM_SHUFFLE(2, 0, 2, 0)));
    }
    if (m == kStreamRounds) {
      for (int q = 0; q < kRegisters / 2; ++q) _mm_storeu_si128(reinterpret_cast<__m128i *>(stream.state) + q, states[q]);
      break;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + m * kDrawLanes),
                     _mm_packus_epi16(DrawWords(states[0], states[1]), DrawWords(states[2], states[3])));
  }
}

// The wider fillers keep kRoundsInFlight consecutive rounds in registers and
// move each kRoundsInFlight rounds at a time: independent multiplies in short
// chains, with multipliers that stay in registers (measured: faster than
// computing every round from the first, as the SSE2 filler does, and than
// one round after another).
constexpr int kRoundsInFlight = 4;
static_assert(kStreamRounds % kRoundsInFlight == 0, "blocks hold whole sets of rounds in flight");

__attribute__((target("avx2"))) void FillAvx2(DrawStream &stream, uint8_t *out) {
  // The packs work within 128-bit halves, leaving the dwords of draw bytes in
  // the order 0-3, 8-11, 0-3, 8-11, 4-7, 12-15, ...; this puts them back.
  const __m256i drawOrder = _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0);
  const __m256i byteMask = _mm256_set1_epi16(0xFF);
  const LcgJump jump = stream.jumps[kRoundsInFlight];
  const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(jump.multiplier));
  const __m256i increment = _mm256_set1_epi32(static_cast<int>(jump.increment));
  __m256i low[kRoundsInFlight], high[kRoundsInFlight];
  low[0] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(stream.state));
  high[0] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(stream.state + 8));
  for (int i = 1; i < kRoundsInFlight; ++i) {
    const __m256i m = _mm256_set1_epi32(static_cast<int>(stream.jumps[i].multiplier));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(stream.jumps[i].increment));
    low[i] = _mm256_add_epi32(_mm256_mullo_epi32(low[0], m), c);
    high[i] = _mm256_add_epi32(_mm256_mullo_epi32(high[0], m), c);
  }
  for (int n = 0; n < kStreamDraws; n += kRoundsInFlight * kDrawLanes) {
    for (int i = 0; i < kRoundsInFlight; ++i) {
      // As in DrawWords: exact packs, then the draw bytes.
      const __m256i words = _mm256_and_si256(
          _mm256_packs_epi32(_mm256_srai_epi32(low[i], 16), _mm256_srai_epi32(high[i], 16)), byteMask);
      const __m256i bytes = _mm256_packus_epi16(words, words);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n + i * kDrawLanes),
                       _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, drawOrder)));
      low[i] = _mm256_add_epi32(_mm256_mullo_epi32(low[i], multiplier), increment);
      high[i] = _mm256_add_epi32(_mm256_mullo_epi32(high[i], multiplier), increment);
    }
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i *>(stream.state), low[0]);
  _mm256_storeu_si256(reinterpret_cast<__m256i *>(stream.state + 8), high[0]);
}

__attribute__((target("avx512f"))) void FillAvx512(DrawStream &stream, uint8_t *out) {
  // The zero-masked forms: the plain ones start from an "undefined" register
  // that some compilers warn about as uninitialised.
  const __mmask16 kAllLanes = 0xFFFF;
  const LcgJump jump = stream.jumps[kRoundsInFlight];
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(jump.multiplier));
  const __m512i increment = _mm512_set1_epi32(static_cast<int>(jump.increment));
  __m512i lanes[kRoundsInFlight];
  lanes[0] = _mm512_loadu_si512(stream.state);
  for (int i = 1; i < kRoundsInFlight; ++i) {
    lanes[i] = _mm512_add_epi32(_mm512_mullo_epi32(lanes[0], _mm512_set1_epi32(static_cast<int>(stream.jumps[i].multiplier))),
                                _mm512_set1_epi32(static_cast<int>(stream.jumps[i].increment)));
  }
  for (int n = 0; n < kStreamDraws; n += kRoundsInFlight * kDrawLanes) {
    for (int i = 0; i < kRoundsInFlight; ++i) {
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n + i * kDrawLanes),
                       _mm512_maskz_cvtepi32_epi8(kAllLanes, _mm512_maskz_srli_epi32(kAllLanes, lanes[i], 16)));
      lanes[i] = _mm512_add_epi32(_mm512_mullo_epi32(lanes[i], multiplier), increment);
    }
  }
  _mm512_storeu_si512(stream.state, lanes[0]);
}
#endif

DrawFiller FillerFor(DrawPath path) {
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

DrawStream StartDrawStream(uint32_t seed, uint32_t first, uint32_t stride) {
  DrawStream stream;
  for (int m = 0; m <= kStreamRounds; ++m) stream.jumps[m] = LcgJumpAhead(stride * kDrawLanes * m);
  MoveDrawStream(stream, seed, first, stride);
  return stream;
}

void MoveDrawStream(DrawStream &stream, uint32_t seed, uint32_t first, uint32_t stride) {
  // Draw n comes from the state after n + 1 steps.
  uint32_t state = LcgAdvance(seed, LcgJumpAhead(first + 1));
  const LcgJump step = LcgJumpAhead(stride);
  for (uint32_t &lane : stream.state) {
    lane = state;
    state = LcgAdvance(state, step);
  }
}

void FillDrawsPortable(DrawStream &stream, uint8_t *out) { FillScalar(stream, out); }
DrawFiller CurrentDrawFiller() { return FillerFor(CurrentDrawPath()); }
void FillDraws(DrawStream &stream, uint8_t *out) { CurrentDrawFiller()(stream, out); }

}  // namespace codecs
