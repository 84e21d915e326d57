// cipher_reference.h -- what the cipher tests share: the cipher written out
// step by step (the oracle every way of enciphering must match), and ways to
// run the library's cipher on one filling path and in random chunks.
#ifndef QUENDLE_TESTS_CODECS_CIPHER_REFERENCE_H
#define QUENDLE_TESTS_CODECS_CIPHER_REFERENCE_H

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codecs/cipher.h"
#include "quendle.h"

namespace cipher_reference {

// The cipher written out step by step, one LCG draw at a time: the oracle the
// library's implementation must match bit for bit.
struct ReferenceLcg {
  uint32_t state;
  uint32_t Draw() {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  }
};

inline uint32_t ReferenceSeed(uint32_t seed) { return seed ? seed : codecs::kZeroSeedSubstitute; }

// finalState, when given, receives the LCG state after the cipher's last draw.
inline std::string ReferenceCipher(std::string data, const std::string &password, const char *secondKey, int mode,
                            uint32_t *finalState = nullptr) {
  uint32_t checksum = 0;
  for (char c : password) checksum += static_cast<uint32_t>(static_cast<int8_t>(c));
  const size_t p = password.size();
  const uint32_t length = static_cast<uint32_t>(data.size());
  if (mode == 0) {
    ReferenceLcg lcg{ReferenceSeed(checksum)};
    for (uint32_t i = 0; i < length; ++i) {
      data[i] = static_cast<char>(data[i] ^ (lcg.Draw() & 0xFF) ^ password[i % p]);
    }
    if (finalState) *finalState = lcg.state;
    return data;
  }
  uint8_t table[256];
  size_t k = secondKey ? std::strlen(secondKey) : 0;
  for (int i = 0; i < 256; ++i) table[i] = k ? static_cast<uint8_t>(secondKey[i % k]) : static_cast<uint8_t>(i);
  ReferenceLcg lcg{ReferenceSeed(2654435769u / length)};
  for (int i = 0; i < 256; ++i) table[i] ^= static_cast<uint8_t>(password[i % p]);
  for (int i = 0; i < 256; ++i) {
    uint32_t a = lcg.Draw(), b = lcg.Draw();
    std::swap(table[a & 0xFF], table[b & 0xFF]);
  }
  lcg.state = ReferenceSeed(checksum | (length & 0xFFFF));
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t r = lcg.Draw();
    data[i] = static_cast<char>(data[i] ^ table[i & 0xFF] ^ (r & 0xFF));
    uint32_t r2 = lcg.Draw();
    std::swap(table[r & 0xFF], table[r2 & 0xFF]);
  }
  if (finalState) *finalState = lcg.state;
  return data;
}

inline std::string Encrypt(std::string data, const char *password, const char *secondKey, int16_t mode,
                    int16_t *result = nullptr) {
  int16_t r = EncryptString(data.empty() ? nullptr : &data[0], static_cast<int32_t>(data.size()), password,
                            secondKey, mode);
  if (result) *result = r;
  return data;
}

// Runs the cipher on one filling path while in scope, then goes back to the
// one chosen at start-up.
class DrawPathScope {
 public:
  explicit DrawPathScope(codecs::DrawPath path) : previous_(codecs::CurrentDrawPath()) {
    forced_ = codecs::ForceDrawPath(path);
  }
  ~DrawPathScope() { codecs::ForceDrawPath(previous_); }
  bool forced() const { return forced_; }

 private:
  codecs::DrawPath previous_;
  bool forced_;
};

// Every filling path this processor runs; the tests below repeat on each.
inline std::vector<codecs::DrawPath> SupportedDrawPaths() {
  std::vector<codecs::DrawPath> paths;
  for (int p = 0; p < static_cast<int>(codecs::DrawPath::kCount); ++p) {
    auto path = static_cast<codecs::DrawPath>(p);
    if (codecs::DrawPathSupported(path)) paths.push_back(path);
  }
  return paths;
}

// Longer than a block of draws, so the simple mode's password bytes for a
// block may start anywhere in it and need not wrap.
inline const std::string kLongPassword = [] {
  std::string password;
  for (int i = 0; i < 3 * codecs::kStreamDraws + 5; ++i) password += static_cast<char>('!' + i % 90);
  return password;
}();

inline std::string RandomBytes(std::mt19937 &rng, size_t n) {
  std::string s(n, '\0');
  for (auto &c : s) c = static_cast<char>(rng());
  return s;
}


// Splits length into random chunk sizes, with some empty chunks; small
// chunks are common so that cuts fall inside blocks, rounds and the table
// mode's 8-byte groups.
inline std::vector<size_t> RandomChunking(std::mt19937 &rng, size_t length) {
  std::vector<size_t> sizes;
  for (size_t left = length; left;) {
    size_t size;
    switch (rng() % 4) {
      case 0: size = 0; break;
      case 1: size = 1 + rng() % 9; break;
      case 2: size = 1 + rng() % 200; break;
      default: size = 1 + rng() % 5000; break;
    }
    size = std::min(size, left);
    sizes.push_back(size);
    left -= size;
  }
  return sizes;
}


}  // namespace cipher_reference

#endif
