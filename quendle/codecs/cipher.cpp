// cipher.cpp -- EncryptString: an XOR keystream from the LCG, in a simple mode
// and a table mode whose 256-byte table is keyed by the password and an
// optional second key and shuffled as the data goes by. Both modes are their
// own inverse.
//
// A byte-at-a-time loop waits on two dependent LCG multiplies per byte in
// table mode. The draws depend only on the seed, so they are computed ahead in
// blocks (cipher_draws.cpp) with the widest vector unit the processor has, and
// the byte loops only look them up; the table exchanges stay strictly in
// order, since each one changes the table the next byte reads. What limits the
// table mode then is the count of loads and stores per byte, so the draws are
// packed one byte each and the data is read and written a word at a time.
// Long table-mode data also has stretches walked ahead on another processor
// (walk_ahead.cpp). The whole state lives in a CipherState, so the data can
// also be fed in chunks.
#include "codecs/cipher.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "quendle.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace codecs {

using random_numbers::LcgAdvance;
using random_numbers::LcgJumpAhead;
using random_numbers::LcgState;
using random_numbers::LcgStep;

namespace {

constexpr uint32_t kGoldenRatio = 2654435769u;  // 0x9E3779B9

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
  const DrawFiller fill = CurrentDrawFiller();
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

bool HasHelper(CipherState &state) {
  if (!state.aheadTried) {
    state.aheadTried = true;
    state.ahead.reset(StartWalkAhead(state.seed, state.length, state.done / kStretch));
  }
  return state.ahead != nullptr;
}

// Table mode with a helper: stretch by stretch, taken when the helper has
// walked it, walked here otherwise.
void FeedWithHelper(CipherState &state, uint8_t *data, uint32_t count) {
  while (count) {
    const uint32_t into = state.done % kStretch;
    if (into == 0 && !state.taking) state.taking = ReachStretch(*state.ahead, state.done / kStretch);
    const uint32_t run = std::min(count, kStretch - into);
    if (!state.taking) {
      Walk(state, data, nullptr, run);
    } else {
      const AheadStretch &stretch = *state.taking;
      TakeBytes(state.table, stretch.positions + into, stretch.draws + into, data, run);
      state.done += run;
      if (state.done % kStretch == 0 || state.done == state.length) {
        // The table moves on by the stretch's order, and the draws go on
        // from its end.
        uint8_t moved[kTableSize];
        for (int i = 0; i < kTableSize; ++i) moved[i] = state.table[stretch.order[i]];
        std::memcpy(state.table, moved, sizeof moved);
        MoveDrawStream(state.streams[0], state.seed, 2 * state.done, 2);
        MoveDrawStream(state.streams[1], state.seed, 2 * state.done + 1, 2);
        state.drawsUsed = kStreamDraws;
        state.taking = nullptr;
      }
    }
    data += run;
    count -= run;
  }
}

}  // namespace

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

void WalkPositions(CipherState &state, uint8_t *draws, uint8_t *positions, uint32_t count) {
  Walk<true>(state, draws, positions, count);
  // Another processor reads what went past the cache; whatever the caller
  // stores next to tell it so must come after.
  FinishStoresPast();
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
