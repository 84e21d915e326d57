#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cipher_reference.h"
#include "codecs/walk_ahead.h"
#include "quendle.h"

using namespace cipher_reference;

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

namespace {

using Clock = std::chrono::steady_clock;

// Threads at the normal priority, one per processor, that keep every
// processor busy while they spin.
class BusyProcessors {
 public:
  BusyProcessors() : count_(static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {
    for (int i = 0; i < count_; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~BusyProcessors() {
    quit_ = true;
    Stop();
    for (std::thread &thread : threads_) thread.join();
  }
  // Returns once every thread spins.
  void Start() {
    spin_ = true;
    while (spinning_ < count_) std::this_thread::yield();
  }
  void Stop() {
    spin_ = false;
    while (spinning_ > 0) std::this_thread::yield();
  }

 private:
  void Run() {
    while (!quit_) {
      if (!spin_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      ++spinning_;
      while (spin_) {
      }
      --spinning_;
    }
  }

  const int count_;
  std::atomic<bool> quit_{false}, spin_{false};
  std::atomic<int> spinning_{0};
  std::vector<std::thread> threads_;
};

// Whether every helper thread, those of ended ciphers included, has ended
// within the time given.
bool HelpersEndWithin(Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (codecs::WalkAheadThreads() > 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

// A helper runs at the idle priority: while other threads keep every
// processor busy it may not run again for a long time (measured: 0.1 to 5 s).
// So a cipher ended early lets its helper go without waiting for it, and the
// helper ends by itself once it gets a processor. Each round starts a helper
// on free processors, lets it walk ahead, makes the processors busy and ends
// the cipher; waiting for the helper there would take some 100 ms a round.
TEST(WalkAhead, EndingACipherDoesNotWaitForItsHelperWhileTheProcessorsAreBusy) {
  WalkAheadScope scope(codecs::WalkAheadRule::kAlways);
  BusyProcessors busy;
  constexpr int kRounds = 20;
  std::string firstPiece(codecs::kCheckEvery, 'x');
  Clock::duration ending{};
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(HelpersEndWithin(std::chrono::seconds(10))) << "an ended cipher's helper is still running";
    QuendleCipher *cipher = CipherStart("busy pw", "busy key", 1, 64 << 20);
    ASSERT_NE(cipher, nullptr);
    ASSERT_EQ(CipherFeed(cipher, &firstPiece[0], static_cast<int32_t>(firstPiece.size())), -1);
    ASSERT_EQ(codecs::WalkAheadThreads(), 1) << "the first piece starts the helper";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // it walks ahead meanwhile
    busy.Start();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(CipherEnd(cipher), 0);
    ending += Clock::now() - start;
    busy.Stop();
  }
  EXPECT_LT(ending, std::chrono::seconds(1))
      << "ending " << kRounds << " ciphers took "
      << std::chrono::duration_cast<std::chrono::milliseconds>(ending).count() << " ms";
  EXPECT_TRUE(HelpersEndWithin(std::chrono::seconds(10))) << "an ended cipher's helper never ended";
}
