// cipher.cpp -- EncryptString: an XOR keystream from the LCG, in a simple mode
// and a table mode whose 256-byte table is keyed by the password and an
// optional second key and shuffled as the data goes by. Both modes are their
// own inverse.
//
// A byte-at-a-time loop waits on two dependent LCG multiplies per byte in
// table mode. The draws depend only on the seed, so they are computed ahead in
// blocks (see DrawStream) with the widest vector unit the processor has, and
// the byte loops only look them up; the table exchanges stay strictly in
// order, since each one changes the table the next byte reads. What limits the
// table mode then is the count of loads and stores per byte, so the draws are
// packed one byte each and the data is read and written a word at a time. The
// whole state lives in a CipherState, so the data can also be fed in chunks.
#include "codecs/cipher.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "codecs/random.h"
#include "platform/threads.h"
#include "quendle.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define QUENDLE_X86_VECTORS 1
#endif

namespace codecs {
namespace {

constexpr uint32_t kGoldenRatio = 2654435769u;  // 0x9E3779B9
constexpr int kTableSize = 256;

// The byte loops gather a machine word of keystream bytes, byte j of the
// group at bits 8j, and XOR it with the data loaded as one word (a 64-bit
// word would not fit the 32-bit processor's few registers).
using Word = size_t;
constexpr size_t kGroupBytes = sizeof(Word);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "keystream words are assembled little-endian");

uint32_t CipherSeed(uint32_t seed) { return seed ? seed : kZeroSeedSubstitute; }

Word LoadWord(const uint8_t *at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
void StoreWord(uint8_t *at, Word word) { std::memcpy(at, &word, sizeof word); }

// A store that skips the cache, for words another processor reads next. A
// plain store to a line that processor still holds from an earlier round
// would first have to take it back, and those waits fill the store queue
// (measured: a walk ahead three times slower).
void StoreWordPast(uint8_t *at, Word word) {
#if defined(__x86_64__)
  _mm_stream_si64(reinterpret_cast<long long *>(at), static_cast<long long>(word));
#elif defined(__i386__) && defined(__SSE2__)
  _mm_stream_si32(reinterpret_cast<int *>(at), static_cast<int>(word));
#else
  StoreWord(at, word);
#endif
}

// Orders the stores that skipped the cache before whatever tells another
// processor to read them.
void FinishStoresPast() {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
  _mm_sfence();
#endif
}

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

using Filler = void (*)(DrawStream &, uint8_t *);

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

// Enciphers count bytes (at most what is left of the current blocks).
void SimpleBytes(CipherState &state, uint8_t *out, uint32_t count) {
  const uint8_t *draws = state.draws[0] + state.drawsUsed;
  const uint8_t *password = state.passwordRun.data() + state.passwordPosition;
  uint32_t k = 0;
  for (; count - k >= kGroupBytes; k += kGroupBytes) {
    StoreWord(out + k, LoadWord(out + k) ^ LoadWord(draws + k) ^ LoadWord(password + k));
  }
  for (; k < count; ++k) out[k] ^= draws[k] ^ password[k];
  state.passwordPosition = (state.passwordPosition + count) % state.passwordLength;
}

// Exchanges two table entries (the same one when r == r2); returns the one
// that was at r. (Addressed through state, the entries are reached from the
// state's address and the index alone, without computing their addresses.)
inline uint8_t Exchange(CipherState &state, uint8_t r, uint8_t r2) {
  const uint8_t a = state.table[r];
  state.table[r] = state.table[r2];
  state.table[r2] = a;
  return a;
}

// A zero the compiler cannot see through, read once per call (see TableBytes).
const volatile size_t kHiddenZero = 0;

// Enciphers count bytes (at most what is left of the current blocks).
//
// The address of a byte's table entry is known at once, while those of the
// exchanges before it wait for their draws to load, so the processor would
// read the entry ahead of them and start over whenever one of them turns out
// to have written it. Adding an entry the previous byte's exchange read,
// masked by a hidden zero, to the address makes the read wait for that
// exchange, and so, in practice, for the earlier exchanges' addresses
// (measured: about 13% faster than reading at once).
//
// Walking ahead (kAhead, on a table of positions, with no data), each byte's
// entry goes to positions and its draw to out instead.
template <bool kAhead>
void TableBytes(CipherState &state, uint8_t *out, uint8_t *positions, uint32_t count) {
  // A block holds the draws of one pass over the table, and blocks start
  // with the pass, so draw n of the block goes with table entry n: one index
  // for both, and all of them at fixed offsets in state.
  static_assert(kStreamDraws == kTableSize, "a block of draws covers the table once");
  const size_t first = static_cast<size_t>(state.drawsUsed);
  const size_t end = first + count;
  const size_t zero = kHiddenZero;
  size_t n = first;
  uint8_t exchanged = 0;  // by the previous byte
  for (; end - n >= kGroupBytes; n += kGroupBytes) {
    Word key = 0;
    for (size_t j = 0; j < kGroupBytes; ++j) {
      const uint8_t r = state.draws[0][n + j];
      const uint8_t r2 = state.draws[1][n + j];
      key |= Word{state.table[n + j + (exchanged & zero)]} << (8 * j);  // read before the exchange, which may move it
      exchanged = Exchange(state, r, r2);
    }
    uint8_t *data = out + (n - first);
    if constexpr (kAhead) {
      StoreWordPast(positions + (n - first), key);
      StoreWordPast(data, LoadWord(state.draws[0] + n));
    } else {
      StoreWord(data, LoadWord(data) ^ key ^ LoadWord(state.draws[0] + n));
    }
  }
  for (; n < end; ++n) {
    const uint8_t r = state.draws[0][n];
    const uint8_t r2 = state.draws[1][n];
    const uint8_t entry = state.table[n + (exchanged & zero)];
    if constexpr (kAhead) {
      positions[n - first] = entry;
      out[n - first] = r;
    } else {
      out[n - first] ^= entry ^ r;
    }
    exchanged = Exchange(state, r, r2);
  }
}

// Enciphers count bytes a block at a time, filling the draws as they run out
// (walking ahead: see TableBytes).
template <bool kAhead = false>
void Walk(CipherState &state, uint8_t *data, uint8_t *positions, uint32_t count) {
  const Filler fill = ActiveFiller();
  while (count) {
    if (state.drawsUsed == kStreamDraws) {
      fill(state.streams[0], state.draws[0]);
      if (state.tableMode) fill(state.streams[1], state.draws[1]);
      state.drawsUsed = 0;
    }
    const uint32_t run = std::min(count, static_cast<uint32_t>(kStreamDraws - state.drawsUsed));
    if (!state.tableMode) {
      SimpleBytes(state, data, run);
    } else if constexpr (kAhead) {
      TableBytes<true>(state, data, positions, run);
      positions += run;
    } else {
      TableBytes<false>(state, data, nullptr, run);
    }
    state.drawsUsed += static_cast<int>(run);
    state.done += run;
    data += run;
    count -= run;
  }
}

// data[i] ^= table[positions[i]] ^ draws[i]: a stretch walked ahead, taken.
void TakeBytes(const uint8_t *table, const uint8_t *positions, const uint8_t *draws, uint8_t *data,
               uint32_t count) {
  uint32_t i = 0;
  for (; count - i >= kGroupBytes; i += kGroupBytes) {
    Word key = 0;
    for (size_t j = 0; j < kGroupBytes; ++j) key |= Word{table[positions[i + j]]} << (8 * j);
    StoreWord(data + i, LoadWord(data + i) ^ key ^ LoadWord(draws + i));
  }
  for (; i < count; ++i) data[i] ^= table[positions[i]] ^ draws[i];
}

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

std::atomic<WalkAheadRule> &Rule() {
  static std::atomic<WalkAheadRule> rule{WalkAheadRule::kByMachine};
  return rule;
}

std::atomic<uint64_t> &TakenCount() {
  static std::atomic<uint64_t> taken{0};
  return taken;
}

}  // namespace

// The helper's thread walks the stretches after the one the caller is in, up
// to kSlots ahead, at the idle priority: it only uses processor time nothing
// else wants, and it gives up a stretch the caller has reached meanwhile.
// The caller never waits for it.
class WalkAhead {
 public:
  // Null when no thread could be had. With inCaller, no thread is started:
  // ReadySlot walks every second stretch there and then (so that both ways
  // follow both), and has none of the others.
  static WalkAhead *Start(uint32_t seed, uint32_t length, uint32_t callerAt, bool inCaller) {
    auto *helper = new (std::nothrow) WalkAhead(seed, length, callerAt, inCaller);
    if (!helper || inCaller) return helper;
    try {
      helper->thread_ = std::thread([helper] { helper->Serve(); });
    } catch (const std::system_error &) {
      delete helper;
      return nullptr;
    }
    return helper;
  }
  ~WalkAhead() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // The caller has reached stretch (and only moves on from there).
  void Reached(uint32_t stretch) { callerAt_.store(stretch, std::memory_order_release); }
  // The slot holding stretch walked to its end, or -1.
  int ReadySlot(uint32_t stretch) {
    if (inCaller_) return stretch % 2 == 1 && WalkStretch(slots_[0], stretch) ? 0 : -1;
    for (int i = 0; i < kSlots; ++i) {
      if (slots_[i].index.load(std::memory_order_acquire) == stretch &&
          slots_[i].ready.load(std::memory_order_acquire)) {
        return i;
      }
    }
    return -1;
  }
  const AheadStretch &Slot(int i) const { return slots_[i]; }

 private:
  static constexpr int kSlots = 8;
  // How often a walk checks whether the caller has overtaken it.
  static constexpr uint32_t kCheckEvery = 4096;

  WalkAhead(uint32_t seed, uint32_t length, uint32_t callerAt, bool inCaller)
      : seed_(seed), length_(length), inCaller_(inCaller), callerAt_(callerAt) {
    walker_.tableMode = true;
    walker_.streams[0] = StartDrawStream(seed, 0, 2);
    walker_.streams[1] = StartDrawStream(seed, 1, 2);
  }

  void Serve() {
    platform::RunOnlyWhenIdle();
    const uint32_t stretches = (length_ - 1) / kStretch + 1;
    uint32_t next = 0;
    // While every slot is full, this thread looks again every 100 µs, about
    // the time the caller takes for a stretch; once the caller has not moved
    // on for a millisecond (a host feeding slowly, or not at all), less and
    // less often.
    constexpr auto kFirstPause = std::chrono::microseconds(100);
    constexpr auto kLongestPause = std::chrono::milliseconds(10);
    constexpr int kLooksBeforeSlowing = 10;
    std::chrono::microseconds pause = kFirstPause;
    int looksWithoutMove = 0;
    uint32_t lastSeen = callerAt_.load(std::memory_order_acquire);
    for (;;) {
      const uint32_t at = callerAt_.load(std::memory_order_acquire);
      if (at != lastSeen) {
        pause = kFirstPause;
        looksWithoutMove = 0;
      }
      lastSeen = at;
      // Never the stretch right after the caller's: the caller would reach
      // it about when this thread finished it. Two ahead, the caller has a
      // whole stretch still to walk first.
      next = std::max(next, at + 2);
      std::unique_lock<std::mutex> lock(mutex_);
      if (next >= stretches) {
        // Nothing left to walk: wait for the end.
        wake_.wait(lock, [this] { return quit_; });
        return;
      }
      AheadStretch *slot = FreeSlot(at);
      if (!slot) {
        // Far enough ahead: look again in a while (the caller never has to
        // wake this thread).
        if (wake_.wait_for(lock, pause, [this] { return quit_; })) return;
        if (++looksWithoutMove > kLooksBeforeSlowing) {
          pause = std::min<std::chrono::microseconds>(2 * pause, kLongestPause);
        }
        continue;
      }
      if (quit_) return;
      lock.unlock();
      if (WalkStretch(*slot, next)) ++next;
    }
  }

  // A slot whose stretch the caller has left behind, or never used.
  AheadStretch *FreeSlot(uint32_t at) {
    for (AheadStretch &slot : slots_) {
      const uint32_t index = slot.index.load(std::memory_order_relaxed);
      if (index == kNoStretch || index < at) return &slot;
    }
    return nullptr;
  }

  // false when the caller reached the stretch first.
  bool WalkStretch(AheadStretch &slot, uint32_t stretch) {
    slot.ready.store(false, std::memory_order_relaxed);
    slot.index.store(stretch, std::memory_order_release);
    const uint32_t start = stretch * kStretch;
    const uint32_t size = std::min(kStretch, length_ - start);
    for (int i = 0; i < kTableSize; ++i) walker_.table[i] = static_cast<uint8_t>(i);
    MoveDrawStream(walker_.streams[0], seed_, 2 * start, 2);
    MoveDrawStream(walker_.streams[1], seed_, 2 * start + 1, 2);
    walker_.drawsUsed = kStreamDraws;
    walker_.done = 0;
    for (uint32_t offset = 0; offset < size; offset += kCheckEvery) {
      if (!inCaller_ && callerAt_.load(std::memory_order_relaxed) >= stretch) return false;
      Walk<true>(walker_, slot.draws + offset, slot.positions + offset, std::min(kCheckEvery, size - offset));
    }
    std::memcpy(slot.order, walker_.table, sizeof slot.order);
    FinishStoresPast();
    slot.ready.store(true, std::memory_order_release);
    return true;
  }

  const uint32_t seed_, length_;
  const bool inCaller_;
  std::atomic<uint32_t> callerAt_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  CipherState walker_;  // the helper's table of positions, and its draws
  AheadStretch slots_[kSlots];
  std::thread thread_;
};

void WalkAheadEnd::operator()(WalkAhead *helper) const { delete helper; }

namespace {

bool HasHelper(CipherState &state) {
  if (!state.aheadTried) {
    state.aheadTried = true;
    const WalkAheadRule rule = Rule().load(std::memory_order_relaxed);
    const bool wanted =
        rule == WalkAheadRule::kAlways || rule == WalkAheadRule::kInCaller ||
        (rule == WalkAheadRule::kByMachine && state.length >= kWalkAheadFrom && std::thread::hardware_concurrency() > 1);
    if (wanted && state.length > kStretch) {
      state.ahead.reset(
          WalkAhead::Start(state.seed, state.length, state.done / kStretch, rule == WalkAheadRule::kInCaller));
    }
  }
  return state.ahead != nullptr;
}

// Table mode with a helper: stretch by stretch, taken when the helper has
// walked it, walked here otherwise.
void FeedWithHelper(CipherState &state, uint8_t *data, uint32_t count) {
  WalkAhead &helper = *state.ahead;
  while (count) {
    const uint32_t into = state.done % kStretch;
    if (into == 0 && state.takingSlot < 0) {
      const uint32_t stretch = state.done / kStretch;
      helper.Reached(stretch);
      state.takingSlot = helper.ReadySlot(stretch);
    }
    const uint32_t run = std::min(count, kStretch - into);
    if (state.takingSlot < 0) {
      Walk(state, data, nullptr, run);
    } else {
      const AheadStretch &slot = helper.Slot(state.takingSlot);
      TakeBytes(state.table, slot.positions + into, slot.draws + into, data, run);
      state.done += run;
      if (state.done % kStretch == 0 || state.done == state.length) {
        // The table moves on by the stretch's order, and the draws go on
        // from its end.
        uint8_t moved[kTableSize];
        for (int i = 0; i < kTableSize; ++i) moved[i] = state.table[slot.order[i]];
        std::memcpy(state.table, moved, sizeof moved);
        MoveDrawStream(state.streams[0], state.seed, 2 * state.done, 2);
        MoveDrawStream(state.streams[1], state.seed, 2 * state.done + 1, 2);
        state.drawsUsed = kStreamDraws;
        state.takingSlot = -1;
        TakenCount().fetch_add(1, std::memory_order_relaxed);
      }
    }
    data += run;
    count -= run;
  }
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

void SetWalkAheadRule(WalkAheadRule rule) { Rule().store(rule, std::memory_order_relaxed); }

uint64_t StretchesTakenAhead() { return TakenCount().load(std::memory_order_relaxed); }

void FillDrawsPortable(DrawStream &stream, uint8_t *out) { FillScalar(stream, out); }
void FillDraws(DrawStream &stream, uint8_t *out) { ActiveFiller()(stream, out); }

int32_t PasswordChecksum(const char *text) {
  uint32_t sum = 0;
  for (; text && *text; ++text) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*text)));
  return static_cast<int32_t>(sum);
}

void StartCipher(CipherState &state, const char *password, const char *secondKey, int16_t mode, uint32_t length) {
  const auto *key = reinterpret_cast<const uint8_t *>(password);
  const uint32_t passwordLength = static_cast<uint32_t>(std::strlen(password));
  state.passwordLength = passwordLength;
  state.passwordPosition = 0;
  state.tableMode = mode != 0;
  state.length = length;
  state.done = 0;
  const uint32_t checksum = static_cast<uint32_t>(PasswordChecksum(password));
  if (state.tableMode) {
    state.passwordRun.clear();
    BuildTable(state.table, key, passwordLength, secondKey, length);
    state.seed = CipherSeed(checksum | (length & 0xFFFF));
    state.streams[0] = StartDrawStream(state.seed, 0, 2);
    state.streams[1] = StartDrawStream(state.seed, 1, 2);
  } else {
    state.passwordRun.resize(static_cast<size_t>(passwordLength) + kStreamDraws);
    for (size_t i = 0; i < state.passwordRun.size(); ++i) state.passwordRun[i] = key[i % passwordLength];
    state.seed = CipherSeed(checksum);
    state.streams[0] = StartDrawStream(state.seed, 0, 1);
  }
  state.drawsUsed = kStreamDraws;
}

bool FeedCipher(CipherState &state, uint8_t *data, uint32_t count) {
  if (count > state.length - state.done) return false;
  if (state.tableMode && HasHelper(state)) {
    FeedWithHelper(state, data, count);
  } else {
    Walk(state, data, nullptr, count);
  }
  if (state.done == state.length) {
    // The LCG carries on from the last draw, as if drawn one by one; in table
    // mode 2 * length fits in 32 bits for any positive 32-bit length.
    const uint32_t drawsPerByte = state.tableMode ? 2 : 1;
    LcgState() = LcgAdvance(state.seed, LcgJumpAhead(drawsPerByte * state.length));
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
