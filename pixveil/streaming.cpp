// streaming.cpp -- binding the chunked exports, and the three-stage pipeline
// the streaming pipelines run on.
#include "streaming.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/library.h"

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
