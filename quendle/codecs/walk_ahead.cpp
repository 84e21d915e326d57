// walk_ahead.cpp -- the helper thread that walks the table cipher's stretches
// ahead: which ciphers get one, how it keeps ahead of its cipher, and how it
// ends without its cipher waiting for it.
#include "codecs/walk_ahead.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "codecs/cipher.h"
#include "common/platform/threads.h"
#include "platform/system.h"

namespace codecs {
namespace {

std::atomic<WalkAheadRule> &Rule() {
  static std::atomic<WalkAheadRule> rule{WalkAheadRule::kByMachine};
  return rule;
}

std::atomic<uint64_t> &TakenCount() {
  static std::atomic<uint64_t> taken{0};
  return taken;
}

std::atomic<int> &RunningThreads() {
  static std::atomic<int> running{0};
  return running;
}

bool Wanted(WalkAheadRule rule, uint32_t length) {
  if (length <= kStretch) return false;
  switch (rule) {
    case WalkAheadRule::kAlways:
    case WalkAheadRule::kInCaller: return true;
    case WalkAheadRule::kByMachine: return length >= kWalkAheadFrom && std::thread::hardware_concurrency() > 1;
    default: return false;
  }
}

}  // namespace

// The helper's thread walks the stretches after the one the caller is in, up
// to kSlots ahead, at the idle priority: it only uses processor time nothing
// else wants, and it gives up a stretch the caller has reached meanwhile.
// The caller never waits for it, not even at the end: the thread and the
// cipher each hold a reference, and whichever lets go last frees the helper.
class WalkAhead {
 public:
  // Null when no thread could be had. With inCaller, no thread is started:
  // ReadyStretch walks every second stretch there and then (so that both
  // ways follow both), and has none of the others.
  static WalkAhead *Start(uint32_t seed, uint32_t length, uint32_t callerAt, bool inCaller) {
    auto *helper = new (std::nothrow) WalkAhead(seed, length, callerAt, inCaller);
    if (!helper || inCaller) return helper;
    // The helpers of ended ciphers may still be waiting for processor time;
    // more of them than processors could never all run anyway.
    const int most = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (RunningThreads().fetch_add(1) >= most) {
      RunningThreads().fetch_sub(1);
      delete helper;
      return nullptr;
    }
    // The thread may outlive its cipher, so the host must not be able to
    // unload the code it runs.
    platform::KeepLibraryLoaded();
    helper->references_.store(2, std::memory_order_relaxed);
    try {
      std::thread([helper] {
        helper->Serve();
        RunningThreads().fetch_sub(1);
        helper->Release();
      }).detach();
    } catch (const std::system_error &) {
      RunningThreads().fetch_sub(1);
      delete helper;
      return nullptr;
    }
    return helper;
  }

  // The caller has reached stretch (and only moves on from there).
  void Reached(uint32_t stretch) { callerAt_.store(stretch, std::memory_order_release); }
  // The stretch walked to its end for the caller, or null.
  const AheadStretch *ReadyStretch(uint32_t stretch) {
    if (inCaller_) return stretch % 2 == 1 && WalkStretch(slots_[0], stretch) ? &slots_[0] : nullptr;
    for (const AheadStretch &slot : slots_) {
      if (slot.index.load(std::memory_order_acquire) == stretch && slot.ready.load(std::memory_order_acquire)) {
        return &slot;
      }
    }
    return nullptr;
  }

  // The cipher lets go of its helper.
  void End() {
    ended_.store(true, std::memory_order_release);
    // Without the lock, so that ending never waits for a thread the
    // processors have no time for. A wake-up lost to a thread just about to
    // wait costs it one pause, since every wait in Serve is timed.
    wake_.notify_one();
    Release();
  }

 private:
  static constexpr int kSlots = 8;

  WalkAhead(uint32_t seed, uint32_t length, uint32_t callerAt, bool inCaller)
      : seed_(seed), length_(length), inCaller_(inCaller), callerAt_(callerAt) {
    walker_.tableMode = true;
    walker_.streams[0] = StartDrawStream(seed, 0, 2);
    walker_.streams[1] = StartDrawStream(seed, 1, 2);
  }

  void Release() {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  bool Ended() const { return ended_.load(std::memory_order_acquire); }

  // Waits for the end, at most for the given time.
  void Pause(std::chrono::microseconds longest) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, longest, [this] { return Ended(); });
  }

  void Serve() {
    common::RunOnlyWhenIdle();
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
    while (!Ended()) {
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
      if (next >= stretches) {
        // Nothing left to walk: wait for the end.
        Pause(kLongestPause);
        continue;
      }
      AheadStretch *slot = FreeSlot(at);
      if (!slot) {
        // Far enough ahead: look again in a while (the caller never has to
        // wake this thread).
        Pause(pause);
        if (++looksWithoutMove > kLooksBeforeSlowing) {
          pause = std::min<std::chrono::microseconds>(2 * pause, kLongestPause);
        }
        continue;
      }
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

  // false when the caller reached the stretch first, or ended.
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
      if (!inCaller_ && (Ended() || callerAt_.load(std::memory_order_relaxed) >= stretch)) return false;
      WalkPositions(walker_, slot.draws + offset, slot.positions + offset, std::min(kCheckEvery, size - offset));
    }
    std::memcpy(slot.order, walker_.table, sizeof slot.order);
    slot.ready.store(true, std::memory_order_release);
    return true;
  }

  const uint32_t seed_, length_;
  const bool inCaller_;
  std::atomic<uint32_t> callerAt_;
  std::atomic<bool> ended_{false};
  std::atomic<int> references_{1};
  std::mutex mutex_;
  std::condition_variable wake_;
  CipherState walker_;  // the helper's table of positions, and its draws
  AheadStretch slots_[kSlots];
};

WalkAhead *StartWalkAhead(uint32_t seed, uint32_t length, uint32_t callerAt) {
  const WalkAheadRule rule = Rule().load(std::memory_order_relaxed);
  if (!Wanted(rule, length)) return nullptr;
  return WalkAhead::Start(seed, length, callerAt, rule == WalkAheadRule::kInCaller);
}

const AheadStretch *ReachStretch(WalkAhead &helper, uint32_t stretch) {
  helper.Reached(stretch);
  const AheadStretch *ready = helper.ReadyStretch(stretch);
  if (ready) TakenCount().fetch_add(1, std::memory_order_relaxed);
  return ready;
}

void EndWalkAhead(WalkAhead *helper) { helper->End(); }

void SetWalkAheadRule(WalkAheadRule rule) { Rule().store(rule, std::memory_order_relaxed); }

uint64_t StretchesTakenAhead() { return TakenCount().load(std::memory_order_relaxed); }

int WalkAheadThreads() { return RunningThreads().load(); }

}  // namespace codecs
