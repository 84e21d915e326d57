#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codecs/cipher.h"
#include "codecs/random.h"
#include "quendle.h"

namespace {

// The cipher written out step by step, one LCG draw at a time: the oracle the
// library's implementation must match bit for bit.
struct ReferenceLcg {
  uint32_t state;
  uint32_t Draw() {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  }
};

uint32_t ReferenceSeed(uint32_t seed) { return seed ? seed : codecs::kZeroSeedSubstitute; }

// finalState, when given, receives the LCG state after the cipher's last draw.
std::string ReferenceCipher(std::string data, const std::string &password, const char *secondKey, int mode,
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

std::string Encrypt(std::string data, const char *password, const char *secondKey, int16_t mode,
                    int16_t *result = nullptr) {
  int16_t r = EncryptString(data.empty() ? nullptr : &data[0], static_cast<int32_t>(data.size()), password,
                            secondKey, mode);
  if (result) *result = r;
  return data;
}

std::string RandomBytes(std::mt19937 &rng, size_t n) {
  std::string s(n, '\0');
  for (auto &c : s) c = static_cast<char>(rng());
  return s;
}

}  // namespace

TEST(EncryptString, MatchesTheStepByStepCipherOverManyLengthsAndPasswords) {
  std::mt19937 rng(12345);
  const char *passwords[] = {"a", "secret", "p\xe4ssw\xf6rd", "\x80\x81\xff", "a much longer password than 16"};
  const char *secondKeys[] = {nullptr, "", "k", "table key 0123456789"};
  // The draws are computed ahead on kDrawChains chains, kBlockDraws at a time
  // (a table-mode block covers 64 bytes, a simple-mode block 128), and the
  // table-mode byte position wraps every 256. The lengths sit on and around
  // those edges, and around 65536, where the low 16 bits of the length (part
  // of the table-mode seed) wrap.
  static_assert(codecs::kBlockDraws == 128 && codecs::kDrawChains == 8, "move the edge lengths with the blocks");
  const size_t lengths[] = {
      1,      2,      3,     4,     5,  // partial first rounds of the chains
      7,      8,      9,     15,    16,    17,
      63,     64,     65,               // table-mode block edge
      127,    128,    129,              // simple-mode block edge
      255,    256,    257,              // the table position wraps
      511,    512,    513,   1000,  4095,  4096,
      65535,  65536,  65537,            // the seed's low 16 bits wrap
      100003,                           // many blocks, ending mid-block and mid-round
      131071, 131072, 131073,
  };
  for (size_t length : lengths) {
    std::string plain = RandomBytes(rng, length);
    for (const char *password : passwords) {
      for (int16_t mode : {0, 1}) {
        for (const char *key : secondKeys) {
          if (mode == 0 && key != secondKeys[0]) continue;
          std::string expected = ReferenceCipher(plain, password, key, mode);
          ASSERT_EQ(Encrypt(plain, password, key, mode), expected)
              << "length " << length << " password " << password << " mode " << mode;
        }
      }
    }
  }
}

TEST(EncryptString, RefusesEmptyPasswordNonPositiveLengthAndNoData) {
  std::string data = "unchanged";
  int16_t result = 1;
  EXPECT_EQ(Encrypt(data, "", nullptr, 1, &result), data);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Encrypt(data, nullptr, nullptr, 0, &result), data);
  EXPECT_EQ(result, 0);
  char buffer[] = "xyz";
  EXPECT_EQ(EncryptString(buffer, 0, "pw", nullptr, 1), 0);
  EXPECT_EQ(EncryptString(buffer, -5, "pw", nullptr, 1), 0);
  EXPECT_STREQ(buffer, "xyz");
  for (int16_t mode : {0, 1}) EXPECT_EQ(EncryptString(nullptr, 16, "pw", nullptr, mode), 0) << mode;
}

TEST(EncryptString, IsItsOwnInverseInBothModes) {
  std::mt19937 rng(7);
  std::string plain = RandomBytes(rng, 5000);
  for (int16_t mode : {0, 1}) {
    std::string once = Encrypt(plain, "passw0rd", "key", mode);
    EXPECT_NE(once, plain);
    EXPECT_EQ(Encrypt(once, "passw0rd", "key", mode), plain);
  }
}

TEST(EncryptString, AllNonZeroModesAreTheTableMode) {
  std::string plain(300, 'x');
  std::string table = Encrypt(plain, "secret", nullptr, 1);
  EXPECT_EQ(Encrypt(plain, "secret", nullptr, -1), table);
  EXPECT_EQ(Encrypt(plain, "secret", nullptr, 7), table);
  EXPECT_NE(Encrypt(plain, "secret", nullptr, 0), table);
}

TEST(EncryptString, SecondKeyNullAndEmptyAgreeOtherKeysDiffer) {
  std::string plain(64, '\0');
  EXPECT_EQ(Encrypt(plain, "secret", nullptr, 1), Encrypt(plain, "secret", "", 1));
  EXPECT_NE(Encrypt(plain, "secret", nullptr, 1), Encrypt(plain, "secret", "other", 1));
}

TEST(EncryptString, TableKeystreamDependsOnTheLength) {
  std::string plain(8, 'q');
  EXPECT_NE(Encrypt(plain.substr(0, 4), "secret", nullptr, 1), Encrypt(plain, "secret", nullptr, 1).substr(0, 4));
}

TEST(EncryptString, ZeroSeedsAreReplacedSoDataStaysDecipherable) {
  // "\x01\xff" sums to 0; a length that is a multiple of 65536 keeps the table seed 0 too.
  std::string plain(65536, 'z');
  for (int16_t mode : {0, 1}) {
    std::string once = Encrypt(plain, "\x01\xff", nullptr, mode);
    EXPECT_EQ(once, ReferenceCipher(plain, "\x01\xff", nullptr, mode));
    codecs::SeedLcg(999);  // a clock seed would not survive a reseed in between
    EXPECT_EQ(Encrypt(once, "\x01\xff", nullptr, mode), plain);
  }
}

TEST(EncryptString, NegativeChecksumSeedsWithItsTwosComplement) {
  EXPECT_EQ(codecs::PasswordChecksum("\xff\xfe"), -3);
  EXPECT_EQ(codecs::PasswordChecksum(""), 0);
  EXPECT_EQ(codecs::PasswordChecksum("AB"), 131);
  std::string plain(10, 'a');
  EXPECT_EQ(Encrypt(plain, "\xff\xfe", nullptr, 0), ReferenceCipher(plain, "\xff\xfe", nullptr, 0));
}

TEST(EncryptString, LeavesTheLcgAfterItsLastDraw) {
  // A following RandomStr continues from the cipher's state; check it through
  // Random, in both modes and for lengths that end inside and on block edges.
  const struct {
    int16_t mode;
    size_t length;
  } cases[] = {{0, 1}, {0, 3}, {0, 128}, {0, 129}, {0, 70001},
                 {1, 1}, {1, 3}, {1, 64},  {1, 65},  {1, 256}, {1, 70001}};
  for (const auto &c : cases) {
    std::string plain(c.length, 'a');
    uint32_t finalState = 0;
    ReferenceCipher(plain, "pw", nullptr, c.mode, &finalState);
    Encrypt(plain, "pw", nullptr, c.mode);
    ReferenceLcg lcg{finalState};
    EXPECT_EQ(Random(0, 32767), static_cast<int32_t>(lcg.Draw())) << "mode " << c.mode << " length " << c.length;
  }
}

TEST(CipherDraws, BothFillersMatchTheLcgDrawnOneByOne) {
  using Filler = void (*)(codecs::DrawChains &, codecs::DrawBlock &);
  const struct {
    const char *name;
    Filler fill;
  } fillers[] = {{"portable", codecs::FillDrawsPortable}, {"fastest", codecs::FillDraws}};
  for (const auto &filler : fillers) {
    for (uint32_t seed : {1u, 0x12345678u, 0xFFFFFFFFu}) {
      ReferenceLcg lcg{seed};
      codecs::DrawChains chains = codecs::StartDrawChains(seed);
      codecs::DrawBlock block;
      for (int fill = 0; fill < 3; ++fill) {  // consecutive blocks carry on where the last one stopped
        filler.fill(chains, block);
        for (int n = 0; n < codecs::kBlockDraws; ++n) {
          ASSERT_EQ(codecs::DrawByte(block, n), lcg.Draw() & 0xFF)
              << filler.name << " seed " << seed << " block " << fill << " draw " << n;
        }
      }
    }
  }
}
