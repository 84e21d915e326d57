// pipeline.cpp -- the three-stage pipeline: a ring of chunks passed from
// reading to enciphering to writing, with a reading and a writing thread that
// take those stages off the calling thread whenever they get a processor.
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

// Where every chunk is, under one lock. Reads and writes each happen one at
// a time, whoever does them, so the chunks keep the file's order: a chunk is
// taken from the front of its queue under the lock and its stage done before
// the next of the same stage starts.
class Ring {
 public:
  explicit Ring(const PipelineStages &stages) : stages_(stages) {}

  void AddEmpty(Chunk *chunk) { empty_.push_back(chunk); }

  // The reading thread: fills empty chunks while there is more to read.
  void ReadAhead() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      reader_.wait(lock, [this] { return Stopped() || !moreToRead_ || (!reading_ && !empty_.empty()); });
      if (Stopped() || !moreToRead_) return;
      ReadOne(lock);
    }
  }

  // The writing thread: writes enciphered chunks until the last is written.
  void WriteBehind() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      writer_.wait(lock, [this] { return Stopped() || (!writing_ && (!done_.empty() || allEnciphered_)); });
      if (Stopped() || done_.empty()) return;
      WriteOne(lock);
    }
  }

  // The calling thread: enciphers every chunk in order. When the next chunk
  // is not read yet, or none is free to read into, it reads or writes one
  // itself rather than wait for a thread the system has not run yet; it
  // waits only while the other threads are at work.
  void Encipher() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!Stopped()) {
      if (!filled_.empty()) {
        Chunk *chunk = filled_.front();
        filled_.pop_front();
        lock.unlock();
        const ErrorCode code = stages_.transform(*chunk);
        lock.lock();
        if (code != kOk) return Fail(code);
        done_.push_back(chunk);
        writer_.notify_one();
      } else if (!moreToRead_ && !reading_) {
        break;
      } else if (!reading_ && moreToRead_ && !empty_.empty()) {
        ReadOne(lock);
      } else if (!writing_ && !done_.empty()) {
        WriteOne(lock);
      } else {
        caller_.wait(lock);
      }
    }
    allEnciphered_ = true;
    writer_.notify_one();
    // The last chunks are written here too unless the writing thread is at it.
    while (!Stopped() && !(done_.empty() && !writing_)) {
      if (!writing_) {
        WriteOne(lock);
      } else {
        caller_.wait(lock);
      }
    }
  }

  // Keeps the first failure only; every stage stops at once.
  void Fail(ErrorCode code) {
    if (failure_ == kOk) failure_ = code;
    reader_.notify_all();
    writer_.notify_all();
    caller_.notify_all();
  }
  void FailFromOutside(ErrorCode code) {
    std::lock_guard<std::mutex> lock(mutex_);
    Fail(code);
  }
  ErrorCode Failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }

 private:
  bool Stopped() const { return failure_ != kOk; }

  // Reads the next chunk with the lock released; called with it held, when
  // no read is under way and an empty chunk is there.
  void ReadOne(std::unique_lock<std::mutex> &lock) {
    Chunk *chunk = empty_.front();
    empty_.pop_front();
    reading_ = true;
    lock.unlock();
    chunk->size = 0;
    bool more = true;
    const ErrorCode code = stages_.produce(*chunk, &more);
    lock.lock();
    reading_ = false;
    if (code != kOk) return Fail(code);
    filled_.push_back(chunk);
    if (!more) moreToRead_ = false;
    caller_.notify_one();
    // The reading thread may be waiting for this read to end, or told to stop.
    reader_.notify_one();
  }

  // Writes the oldest enciphered chunk likewise, and frees it for reading.
  void WriteOne(std::unique_lock<std::mutex> &lock) {
    Chunk *chunk = done_.front();
    done_.pop_front();
    writing_ = true;
    lock.unlock();
    const ErrorCode code = stages_.consume(*chunk);
    lock.lock();
    writing_ = false;
    if (code != kOk) return Fail(code);
    empty_.push_back(chunk);
    reader_.notify_one();
    caller_.notify_one();
    // Likewise the writing thread, for the next chunk or the end.
    writer_.notify_one();
  }

  const PipelineStages &stages_;
  std::mutex mutex_;
  std::condition_variable reader_, writer_, caller_;
  std::deque<Chunk *> empty_, filled_, done_;
  bool reading_ = false, writing_ = false;
  bool moreToRead_ = true, allEnciphered_ = false;
  ErrorCode failure_ = kOk;
};

void ReadAhead(Ring &ring) {
  common::DeferToBusyThreads();
  ring.ReadAhead();
}

void WriteBehind(Ring &ring) {
  common::DeferToBusyThreads();
  ring.WriteBehind();
}

}  // namespace

ErrorCode RunPipeline(size_t slots, size_t capacity, const PipelineStages &stages) {
  std::vector<Chunk> chunks(slots);
  for (Chunk &chunk : chunks) {
    chunk.bytes.reset(new (std::nothrow) char[capacity]);
    if (!chunk.bytes) return kOutOfMemory;
    chunk.capacity = capacity;
  }
  Ring ring(stages);
  for (Chunk &chunk : chunks) ring.AddEmpty(&chunk);

  std::thread reader, writer;
  try {
    reader = std::thread(ReadAhead, std::ref(ring));
    writer = std::thread(WriteBehind, std::ref(ring));
  } catch (const std::system_error &) {
    ring.FailFromOutside(kOutOfMemory);
    if (reader.joinable()) reader.join();
    return kOutOfMemory;
  }
  ring.Encipher();
  reader.join();
  writer.join();
  return ring.Failure();
}

}  // namespace pixveil
