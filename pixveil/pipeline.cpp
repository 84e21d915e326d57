// pipeline.cpp -- the three-stage pipeline: a ring of chunks passed through
// queues from a reading thread to the calling thread to a writing thread.
#include "pipeline.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "common/platform/threads.h"

namespace pixveil {
namespace {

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

// The queues between the stages, and the first failure among them.
class Ring {
 public:
  ChunkQueue empty, filled, done;

  // Keeps the first failure only, and stops every queue.
  void Fail(ErrorCode code) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (failure_ == kOk) failure_ = code;
    }
    empty.Stop();
    filled.Stop();
    done.Stop();
  }
  ErrorCode Failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }

 private:
  std::mutex mutex_;
  ErrorCode failure_ = kOk;
};

void ProduceAll(const PipelineStages &stages, Ring &ring) {
  common::DeferToBusyThreads();
  bool more = true;
  while (more) {
    Chunk *chunk = ring.empty.Pop();
    if (!chunk) return;
    chunk->size = 0;
    const ErrorCode code = stages.produce(*chunk, &more);
    if (code != kOk) return ring.Fail(code);
    ring.filled.Push(chunk);
  }
  ring.filled.Close();
}

void TransformAll(const PipelineStages &stages, Ring &ring) {
  while (Chunk *chunk = ring.filled.Pop()) {
    const ErrorCode code = stages.transform(*chunk);
    if (code != kOk) {
      ring.Fail(code);
      break;
    }
    ring.done.Push(chunk);
  }
  ring.done.Close();
}

void ConsumeAll(const PipelineStages &stages, Ring &ring) {
  common::DeferToBusyThreads();
  while (Chunk *chunk = ring.done.Pop()) {
    const ErrorCode code = stages.consume(*chunk);
    if (code != kOk) return ring.Fail(code);
    ring.empty.Push(chunk);
  }
}

}  // namespace

ErrorCode RunPipeline(size_t slots, size_t capacity, const PipelineStages &stages) {
  std::vector<Chunk> chunks(slots);
  for (Chunk &chunk : chunks) {
    chunk.bytes.reset(new (std::nothrow) char[capacity]);
    if (!chunk.bytes) return kOutOfMemory;
    chunk.capacity = capacity;
  }
  Ring ring;
  for (Chunk &chunk : chunks) ring.empty.Push(&chunk);

  std::thread producer, consumer;
  try {
    producer = std::thread(ProduceAll, std::cref(stages), std::ref(ring));
    consumer = std::thread(ConsumeAll, std::cref(stages), std::ref(ring));
  } catch (const std::system_error &) {
    ring.Fail(kOutOfMemory);
    if (producer.joinable()) producer.join();
    return kOutOfMemory;
  }
  TransformAll(stages, ring);
  producer.join();
  consumer.join();
  return ring.Failure();
}

}  // namespace pixveil
