#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codecs/cipher.h"
#include "cipher_reference.h"
#include "quendle.h"

using namespace cipher_reference;

TEST(EncryptString, MatchesTheStepByStepCipherOverManyLengthsAndPasswords) {
  std::mt19937 rng(12345);
  const char *passwords[] = {"a", "secret", "p\xe4ssw\xf6rd", "\x80\x81\xff", "a much longer password than 16"};
  const char *secondKeys[] = {nullptr, "", "k", "table key 0123456789"};
  // The draws are computed ahead on kDrawLanes chains (two rounds at a time
  // on the widest path), kStreamDraws per block and stream, and the table-mode
  // loop works on 8-byte groups; the table-mode byte position wraps every 256.
  // The lengths sit on and around those edges, and around 65536, where the
  // low 16 bits of the length (part of the table-mode seed) wrap.
  static_assert(codecs::kStreamDraws == 256 && codecs::kDrawLanes == 16, "move the edge lengths with the blocks");
  const size_t lengths[] = {
      1,      2,      3,     4,     5,  // partial first groups and rounds
      7,      8,      9,     15,    16,    17,
      31,     32,     33,               // two rounds of the lanes
      63,     64,     65,    127,   128,   129,
      255,    256,    257,              // block edge; the table position wraps
      511,    512,    513,   1000,  4095,  4096,
      65535,  65536,  65537,            // the seed's low 16 bits wrap
      100003,                           // many blocks, ending mid-block, mid-round and mid-group
      131071, 131072, 131073,
  };
  for (size_t length : lengths) {
    std::string plain = RandomBytes(rng, length);
    for (const char *password : passwords) {
      for (int16_t mode : {0, 1}) {
        for (const char *key : secondKeys) {
          if (mode == 0 && key != secondKeys[0]) continue;
          std::string expected = ReferenceCipher(plain, password, key, mode);
          for (codecs::DrawPath path : SupportedDrawPaths()) {
            DrawPathScope scope(path);
            ASSERT_TRUE(scope.forced());
            ASSERT_EQ(Encrypt(plain, password, key, mode), expected)
                << codecs::DrawPathName(path) << " length " << length << " password " << password << " mode "
                << mode;
          }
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
    random_numbers::SeedLcg(999);  // a clock seed would not survive a reseed in between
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
  } cases[] = {{0, 1}, {0, 3}, {0, 256}, {0, 257}, {0, 70001},
                 {1, 1}, {1, 3}, {1, 255}, {1, 256}, {1, 257}, {1, 70001}};
  for (const auto &c : cases) {
    std::string plain(c.length, 'a');
    uint32_t finalState = 0;
    ReferenceCipher(plain, "pw", nullptr, c.mode, &finalState);
    Encrypt(plain, "pw", nullptr, c.mode);
    ReferenceLcg lcg{finalState};
    EXPECT_EQ(Random(0, 32767), static_cast<int32_t>(lcg.Draw())) << "mode " << c.mode << " length " << c.length;
  }
}

TEST(ChunkedCipher, AnyChunkingGivesTheBytesOfOneEncryptStringCall) {
  std::mt19937 rng(2026);
  const struct {
    const char *password;
    const char *secondKey;
    int16_t mode;
  } keys[] = {{"secret", nullptr, 0},
              {"p\xe4ss", nullptr, 0},
              {kLongPassword.c_str(), nullptr, 0},  // longer than a block of draws
              {"secret", nullptr, 1},
              {"\x01\xff", "table key", 1},
              {"a much longer password than 16", "k", -3}};
  const size_t lengths[] = {1, 2, 63, 64, 65, 129, 257, 4097, 65536, 100003};
  for (size_t length : lengths) {
    std::string plain = RandomBytes(rng, length);
    for (const auto &key : keys) {
      const std::string whole = ReferenceCipher(plain, key.password, key.secondKey, key.mode);
      for (codecs::DrawPath path : SupportedDrawPaths()) {
        DrawPathScope scope(path);
        ASSERT_TRUE(scope.forced());
        for (int trial = 0; trial < 3; ++trial) {
          std::string chunked = plain;
          QuendleCipher *cipher = CipherStart(key.password, key.secondKey, key.mode, static_cast<int32_t>(length));
          ASSERT_NE(cipher, nullptr);
          size_t at = 0;
          for (size_t size : RandomChunking(rng, length)) {
            ASSERT_EQ(CipherFeed(cipher, &chunked[at], static_cast<int32_t>(size)), -1);
            at += size;
          }
          EXPECT_EQ(CipherEnd(cipher), -1);
          ASSERT_EQ(chunked, whole) << codecs::DrawPathName(path) << " length " << length << " password "
                                    << key.password << " mode " << key.mode << " trial " << trial;
        }
      }
    }
  }
}

TEST(ChunkedCipher, EveryFixedChunkSizeGivesTheBytesOfOneEncryptStringCall) {
  // Chunks of one size cut the data at every offset within the table mode's
  // word groups and, over the length, on both sides of several block edges.
  std::mt19937 rng(99);
  const size_t length = 3 * codecs::kStreamDraws + 77;
  std::vector<size_t> sizes;
  for (size_t size = 1; size <= 17; ++size) sizes.push_back(size);
  for (size_t size : {codecs::kStreamDraws - 1, codecs::kStreamDraws, codecs::kStreamDraws + 1}) {
    sizes.push_back(static_cast<size_t>(size));
  }
  const std::string plain = RandomBytes(rng, length);
  for (int16_t mode : {0, 1}) {
    const std::string whole = ReferenceCipher(plain, "chunk pw", "chunk key", mode);
    for (codecs::DrawPath path : SupportedDrawPaths()) {
      DrawPathScope scope(path);
      ASSERT_TRUE(scope.forced());
      for (size_t size : sizes) {
        std::string chunked = plain;
        QuendleCipher *cipher = CipherStart("chunk pw", "chunk key", mode, static_cast<int32_t>(length));
        ASSERT_NE(cipher, nullptr);
        for (size_t at = 0; at < length; at += size) {
          const size_t piece = std::min(size, length - at);
          ASSERT_EQ(CipherFeed(cipher, &chunked[at], static_cast<int32_t>(piece)), -1);
        }
        EXPECT_EQ(CipherEnd(cipher), -1);
        ASSERT_EQ(chunked, whole) << codecs::DrawPathName(path) << " mode " << mode << " chunks of " << size;
      }
    }
  }
}

TEST(ChunkedCipher, LeavesTheLcgWhereEncryptStringDoesOnceTheLastByteIsFed) {
  for (int16_t mode : {0, 1}) {
    std::string plain(1000, 'a');
    Encrypt(plain, "pw", nullptr, mode);
    const int32_t afterWhole = Random(0, 32767);
    QuendleCipher *cipher = CipherStart("pw", nullptr, mode, 1000);
    ASSERT_EQ(CipherFeed(cipher, &plain[0], 999), -1);
    random_numbers::SeedLcg(4242);  // anything drawn before the end is overwritten by the last feed
    ASSERT_EQ(CipherFeed(cipher, &plain[999], 1), -1);
    EXPECT_EQ(Random(0, 32767), afterWhole) << "mode " << mode;
    EXPECT_EQ(CipherEnd(cipher), -1);
  }
}

TEST(ChunkedCipher, RefusesBadArgumentsAndBytesBeyondTheLength) {
  EXPECT_EQ(CipherStart(nullptr, nullptr, 1, 10), nullptr);
  EXPECT_EQ(CipherStart("", nullptr, 1, 10), nullptr);
  EXPECT_EQ(CipherStart("pw", nullptr, 1, 0), nullptr);
  EXPECT_EQ(CipherStart("pw", nullptr, 0, -1), nullptr);
  EXPECT_EQ(CipherFeed(nullptr, nullptr, 0), 0);
  EXPECT_EQ(CipherEnd(nullptr), 0);

  std::string data = "0123456789";
  const std::string whole = Encrypt(data, "pw", "k", 1);
  QuendleCipher *cipher = CipherStart("pw", "k", 1, 10);
  ASSERT_NE(cipher, nullptr);
  EXPECT_EQ(CipherFeed(cipher, nullptr, 3), 0);
  EXPECT_EQ(CipherFeed(cipher, &data[0], -1), 0);
  EXPECT_EQ(CipherFeed(cipher, &data[0], 11), 0);  // more than the whole length
  EXPECT_EQ(data, "0123456789");                   // refusals change nothing
  EXPECT_EQ(CipherFeed(cipher, &data[0], 6), -1);
  EXPECT_EQ(CipherFeed(cipher, &data[6], 5), 0);  // one byte more than is left
  EXPECT_EQ(CipherFeed(cipher, nullptr, 0), -1);  // an empty chunk is no error
  EXPECT_EQ(CipherFeed(cipher, &data[6], 4), -1);
  EXPECT_EQ(data, whole);
  EXPECT_EQ(CipherFeed(cipher, &data[0], 1), 0);  // nothing is due any more
  EXPECT_EQ(CipherEnd(cipher), -1);
}

TEST(ChunkedCipher, EndReportsAStreamThatStoppedShort) {
  std::string data(100, 'x');
  QuendleCipher *cipher = CipherStart("pw", nullptr, 0, 100);
  ASSERT_NE(cipher, nullptr);
  ASSERT_EQ(CipherFeed(cipher, &data[0], 99), -1);
  EXPECT_EQ(CipherEnd(cipher), 0);
}
