// cipher.h -- the password stream cipher behind EncryptString. Its keystream
// (the LCG seeds and the order of draws) is part of the stored container
// format, so it must stay bit for bit as it is.
#ifndef QUENDLE_CODECS_CIPHER_H
#define QUENDLE_CODECS_CIPHER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/cipher_draws.h"
#include "codecs/walk_ahead.h"

namespace codecs {

// Sum of the text's bytes as signed 8-bit values, in 32-bit two's complement.
int32_t PasswordChecksum(const char *text);

// Seed used instead of a computed seed of 0, which would otherwise mean "seed
// from the clock" and make the data impossible to decipher.
constexpr uint32_t kZeroSeedSubstitute = 1;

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
  uint8_t table[kTableSize];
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
  // stretch being taken from it, if any (null when walking).
  std::unique_ptr<WalkAhead, WalkAheadEnd> ahead;
  bool aheadTried = false;
  const AheadStretch *taking = nullptr;
};

// Prepares state for length bytes (length > 0, password non-empty); mode 0
// is the simple cipher, any other the table cipher.
void StartCipher(CipherState &state, const char *password, const char *secondKey, int16_t mode, uint32_t length);
// Enciphers the next count bytes in place. false, touching nothing, when they
// would run past the length the state was started with. Feeding the last byte
// leaves the thread's LCG after the cipher's last draw.
bool FeedCipher(CipherState &state, uint8_t *data, uint32_t count);

// The table cipher walked ahead of its data (state as for a table cipher,
// from the identity table): the next count bytes' table entries go to
// positions and their draws to draws, with no data.
void WalkPositions(CipherState &state, uint8_t *draws, uint8_t *positions, uint32_t count);

}  // namespace codecs

#endif
