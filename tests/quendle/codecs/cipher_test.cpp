#include <gtest/gtest.h>

#include <algorithm>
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
std::vector<codecs::DrawPath> SupportedDrawPaths() {
  std::vector<codecs::DrawPath> paths;
  for (int p = 0; p < static_cast<int>(codecs::DrawPath::kCount); ++p) {
    auto path = static_cast<codecs::DrawPath>(p);
    if (codecs::DrawPathSupported(path)) paths.push_back(path);
  }
  return paths;
}

// Longer than a block of draws, so the simple mode's password bytes for a
// block may start anywhere in it and need not wrap.
const std::string kLongPassword = [] {
  std::string password;
  for (int i = 0; i < 3 * codecs::kStreamDraws + 5; ++i) password += static_cast<char>('!' + i % 90);
  return password;
}();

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

TEST(CipherDraws, EveryFillingPathMatchesTheLcgDrawnOneByOne) {
  std::vector<codecs::DrawPath> paths = SupportedDrawPaths();
  ASSERT_EQ(paths.front(), codecs::DrawPath::kPortable);
  // The simple mode's one stream, the table mode's two, and a wider stride.
  const struct {
    uint32_t first, stride;
  } streams[] = {{0, 1}, {0, 2}, {1, 2}, {5, 3}};
  for (codecs::DrawPath path : paths) {
    DrawPathScope scope(path);
    ASSERT_TRUE(scope.forced()) << codecs::DrawPathName(path);
    ASSERT_EQ(codecs::CurrentDrawPath(), path);
    for (uint32_t seed : {1u, 0x12345678u, 0xFFFFFFFFu}) {
      for (const auto &s : streams) {
        std::vector<uint32_t> expected;  // every draw of the LCG's sequence from seed on
        ReferenceLcg lcg{seed};
        for (int n = 0; n < 3 * codecs::kStreamDraws * static_cast<int>(s.stride) + 8; ++n) {
          expected.push_back(lcg.Draw() & 0xFF);
        }
        codecs::DrawStream stream = codecs::StartDrawStream(seed, s.first, s.stride);
        uint8_t block[codecs::kStreamDraws];
        for (int fill = 0; fill < 3; ++fill) {  // consecutive blocks carry on where the last one stopped
          codecs::FillDraws(stream, block);
          for (int n = 0; n < codecs::kStreamDraws; ++n) {
            const size_t draw = s.first + s.stride * static_cast<size_t>(fill * codecs::kStreamDraws + n);
            ASSERT_EQ(block[n], expected[draw]) << codecs::DrawPathName(path) << " seed " << seed << " stream "
                                                << s.first << "/" << s.stride << " block " << fill << " draw " << n;
          }
        }
      }
    }
  }
}

TEST(CipherDraws, TheWidestSupportedPathIsChosenAndUnsupportedOnesAreRefused) {
  EXPECT_EQ(codecs::WidestDrawPath(), SupportedDrawPaths().back());
  EXPECT_EQ(codecs::CurrentDrawPath(), codecs::WidestDrawPath());
  EXPECT_FALSE(codecs::ForceDrawPath(codecs::DrawPath::kCount));
  for (int p = 0; p < static_cast<int>(codecs::DrawPath::kCount); ++p) {
    auto path = static_cast<codecs::DrawPath>(p);
    if (codecs::DrawPathSupported(path)) continue;
    DrawPathScope scope(path);
    EXPECT_FALSE(scope.forced()) << codecs::DrawPathName(path);
    EXPECT_EQ(codecs::CurrentDrawPath(), codecs::WidestDrawPath());
  }
}

namespace {

// Splits length into random chunk sizes, with some empty chunks; small
// chunks are common so that cuts fall inside blocks, rounds and the table
// mode's 8-byte groups.
std::vector<size_t> RandomChunking(std::mt19937 &rng, size_t length) {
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

}  // namespace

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
    codecs::SeedLcg(4242);  // anything drawn before the end is overwritten by the last feed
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

namespace {

// Sets the walk-ahead rule for one scope.
class WalkAheadScope {
 public:
  explicit WalkAheadScope(codecs::WalkAheadRule rule) { codecs::SetWalkAheadRule(rule); }
  ~WalkAheadScope() { codecs::SetWalkAheadRule(codecs::WalkAheadRule::kByMachine); }
};

}  // namespace

// Stretches walked ahead and taken give the step-by-step cipher's bytes, fed
// whole or in chunks that cut stretches, blocks and word groups anywhere.
// In the caller every second stretch is walked ahead and taken, so the count
// of taken stretches is exact; with a helper thread, how many it finishes
// first varies, and the bytes must not.
TEST(WalkAhead, TakenStretchesGiveTheBytesOfTheStepByStepCipher) {
  std::mt19937 rng(7);
  const uint32_t stretch = codecs::kStretch;
  const size_t lengths[] = {stretch + 1, 2 * stretch, 3 * stretch + 777, 6 * stretch - 3};
  const struct {
    const char *title;
    codecs::WalkAheadRule rule;
  } rules[] = {{"in the caller", codecs::WalkAheadRule::kInCaller},
               {"on a helper thread", codecs::WalkAheadRule::kAlways}};
  for (size_t length : lengths) {
    const std::string plain = RandomBytes(rng, length);
    const std::string whole = ReferenceCipher(plain, "ahead pw", "ahead key", 1);
    const size_t stretches = (length + stretch - 1) / stretch;
    for (const auto &rule : rules) {
      WalkAheadScope scope(rule.rule);
      for (int chunking = 0; chunking < 4; ++chunking) {
        SCOPED_TRACE(std::string(rule.title) + ", length " + std::to_string(length) + ", chunking " +
                     std::to_string(chunking));
        std::vector<size_t> sizes;
        switch (chunking) {
          case 0: sizes = {length}; break;
          case 1: sizes = RandomChunking(rng, length); break;
          case 2: sizes.assign(length / 4095, 4095); sizes.push_back(length % 4095); break;
          default: sizes.assign(length / (stretch + 1), stretch + 1); sizes.push_back(length % (stretch + 1)); break;
        }
        const uint64_t takenBefore = codecs::StretchesTakenAhead();
        std::string chunked = plain;
        QuendleCipher *cipher = CipherStart("ahead pw", "ahead key", 1, static_cast<int32_t>(length));
        ASSERT_NE(cipher, nullptr);
        size_t at = 0;
        for (size_t size : sizes) {
          ASSERT_EQ(CipherFeed(cipher, &chunked[at], static_cast<int32_t>(size)), -1);
          at += size;
        }
        EXPECT_EQ(CipherEnd(cipher), -1);
        ASSERT_TRUE(chunked == whole) << "the bytes differ from the step-by-step cipher's";
        const uint64_t taken = codecs::StretchesTakenAhead() - takenBefore;
        if (rule.rule == codecs::WalkAheadRule::kInCaller) {
          EXPECT_EQ(taken, stretches / 2);
        }
        EXPECT_LE(taken, stretches);
      }
    }
  }
}

TEST(WalkAhead, EncryptStringTakesStretchesAndLeavesTheLcgAfterItsLastDraw) {
  std::mt19937 rng(8);
  const std::string plain = RandomBytes(rng, 3 * codecs::kStretch + 5);
  uint32_t finalState = 0;
  const std::string expected = ReferenceCipher(plain, "pw", nullptr, 1, &finalState);
  for (codecs::WalkAheadRule rule : {codecs::WalkAheadRule::kInCaller, codecs::WalkAheadRule::kAlways}) {
    WalkAheadScope scope(rule);
    const uint64_t takenBefore = codecs::StretchesTakenAhead();
    EXPECT_EQ(Encrypt(plain, "pw", nullptr, 1), expected);
    if (rule == codecs::WalkAheadRule::kInCaller) {
      EXPECT_EQ(codecs::StretchesTakenAhead() - takenBefore, 2u);
    }
    ReferenceLcg lcg{finalState};
    EXPECT_EQ(Random(0, 32767), static_cast<int32_t>(lcg.Draw()));
  }
}

TEST(WalkAhead, OnlyTheTableModeAndOnlyLongDataGetAHelper) {
  std::mt19937 rng(9);
  const struct {
    const char *title;
    size_t length;
    int16_t mode;
  } cases[] = {{"the simple mode", 3 * codecs::kStretch, 0}, {"one stretch", codecs::kStretch, 1}};
  WalkAheadScope scope(codecs::WalkAheadRule::kInCaller);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    const std::string plain = RandomBytes(rng, c.length);
    const uint64_t takenBefore = codecs::StretchesTakenAhead();
    EXPECT_EQ(Encrypt(plain, "pw", "k", c.mode), ReferenceCipher(plain, "pw", "k", c.mode));
    EXPECT_EQ(codecs::StretchesTakenAhead(), takenBefore);
  }
}
