// streaming.cpp -- binding the chunked exports, and the three-stage pipeline
// the streaming pipelines run on.
#include "streaming.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "container.h"
#include "platform/library.h"
#include "common/platform/threads.h"

namespace pixveil {
namespace {

template <typename Function>
bool Bind(Function *slot, const char *name) {
  void *address = os::LibraryExport(name);
  *slot = reinterpret_cast<Function>(address);
  return address != nullptr;
}

StreamingExports BindAll(bool *complete) {
  // One thread started and ended before any pipeline runs. Under Wine the
  // first thread to end in a process loads the system's unwinder, and a
  // pipeline's threads ending at that moment could deadlock there (seen in
  // the tests); once it is loaded, threads end without it.
  try {
    std::thread([] {}).join();
  } catch (const std::system_error &) {
    // No thread now means none for the pipelines either; they report it.
  }
  StreamingExports exports{};
  bool all = Bind(&exports.cipherStart, "CipherStart");
  all = Bind(&exports.cipherFeed, "CipherFeed") && all;
  all = Bind(&exports.cipherEnd, "CipherEnd") && all;
  all = Bind(&exports.rleEncoderStart, "RLEEncoderStart") && all;
  all = Bind(&exports.rleEncoderFeed, "RLEEncoderFeed") && all;
  all = Bind(&exports.rleDecoderStart, "RLEDecoderStart") && all;
  all = Bind(&exports.rleDecoderFeed, "RLEDecoderFeed") && all;
  all = Bind(&exports.rleStreamEnd, "RLEStreamEnd") && all;
  all = Bind(&exports.bmpHeader, "BMPHeader") && all;
  *complete = all;
  return exports;
}

// Chunks waiting for the next stage. Once stopped, every wait returns null
// at once, so no stage waits for one that has given up.
class ChunkQueue {
 public:
  void Push(Chunk *chunk) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chunks_.push_back(chunk);
    }
    ready_.notify_one();
  }
  // The next chunk; null after Stop, or when the queue is empty after Close.
  Chunk *Pop() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return stopped_ || closed_ || !chunks_.empty(); });
    if (stopped_ || chunks_.empty()) return nullptr;
    Chunk *chunk = chunks_.front();
    chunks_.pop_front();
    return chunk;
  }
  // No more chunks will come; those queued are still taken.
  void Close() { Signal(&closed_); }
  void Stop() { Signal(&stopped_); }

 private:
  void Signal(bool *flag) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      *flag = true;
    }
    ready_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Chunk *> chunks_;
  bool closed_ = false;
  bool stopped_ = false;
};

}  // namespace

const StreamingExports *Streaming() {
  static bool complete = false;
  static const StreamingExports exports = BindAll(&complete);
  if (!complete || std::getenv("PIXVEIL_WHOLE_FILE")) return nullptr;
  return &exports;
}

size_t ReadFully(std::FILE *file, char *into, size_t count) {
  size_t got = 0;
  while (got < count) {
    const size_t read = std::fread(into + got, 1, count - got, file);
    if (read == 0) break;
    got += read;
  }
  return got;
}

CompressionJudge::CompressionJudge(const StreamingExports &x, uint32_t size)
    : exports_(&x), counter_(x.rleEncoderStart(), RleCloser{&x}), size_(size), textLength_(size) {}

bool CompressionJudge::Feed(const char *bytes, size_t count) {
  if (Done()) return true;
  if (!zeroSeen_) {
    if (const void *zero = std::memchr(bytes, 0, count)) {
      zeroSeen_ = true;
      textLength_ = offset_ + static_cast<uint64_t>(static_cast<const char *>(zero) - bytes);
    }
  }
  offset_ += static_cast<uint32_t>(count);
  const int32_t encoded =
      exports_->rleEncoderFeed(counter_.get(), bytes, static_cast<int32_t>(count), nullptr, offset_ == size_ ? 1 : 0);
  if (encoded < 0) return false;
  count_ += static_cast<uint32_t>(encoded);
  if (zeroSeen_ && kStreamHeaderSize + count_ >= textLength_) decidedNo_ = true;
  return true;
}

bool CompressionJudge::LikelyWorth() const {
  // A few chunks seen, and a stream at most 15/16 of them: text without
  // runs encodes to about its own length, or a little more.
  constexpr uint32_t kSeenEnough = 4 * kChunkSize;
  return !Done() && offset_ >= kSeenEnough && (kStreamHeaderSize + count_) * 16 <= uint64_t{offset_} * 15;
}

int FinishJudging(CompressionJudge &judge, std::FILE *file, uint32_t size) {
  constexpr size_t kPiece = 64 << 10;
  std::unique_ptr<char[]> piece(new (std::nothrow) char[kPiece]);
  if (!piece) return kOutOfMemory;
  while (!judge.Done()) {
    const size_t want = std::min<size_t>(kPiece, size - judge.Offset());
    if (ReadFully(file, piece.get(), want) != want) return kReadMismatch;
    if (!judge.Feed(piece.get(), want)) return kOutOfMemory;
  }
  return kOk;
}

bool RunPipeline(size_t slots, size_t capacity, const PipelineStages &stages) {
  std::vector<Chunk> ring(slots);
  for (Chunk &chunk : ring) {
    chunk.bytes.reset(new (std::nothrow) char[capacity]);
    if (!chunk.bytes) return false;
    chunk.capacity = capacity;
  }
  ChunkQueue empty, filled, done;
  for (Chunk &chunk : ring) empty.Push(&chunk);
  auto stopAll = [&] {
    empty.Stop();
    filled.Stop();
    done.Stop();
  };

  bool produced = true, consumed = true;
  auto produceAll = [&] {
    common::DeferToBusyThreads();
    bool more = true;
    while (more) {
      Chunk *chunk = empty.Pop();
      if (!chunk) return;
      chunk->size = 0;
      if (!stages.produce(*chunk, &more)) {
        produced = false;
        stopAll();
        return;
      }
      filled.Push(chunk);
    }
    filled.Close();
  };
  auto consumeAll = [&] {
    common::DeferToBusyThreads();
    while (Chunk *chunk = done.Pop()) {
      if (!stages.consume(*chunk)) {
        consumed = false;
        stopAll();
        return;
      }
      empty.Push(chunk);
    }
  };

  std::thread producer, consumer;
  try {
    producer = std::thread(produceAll);
    consumer = std::thread(consumeAll);
  } catch (const std::system_error &) {
    stopAll();
    if (producer.joinable()) producer.join();
    return false;
  }
  bool transformed = true;
  while (Chunk *chunk = filled.Pop()) {
    if (!stages.transform(*chunk)) {
      transformed = false;
      stopAll();
      break;
    }
    done.Push(chunk);
  }
  done.Close();
  producer.join();
  consumer.join();
  return produced && transformed && consumed;
}

}  // namespace pixveil
