// compression_judge.cpp -- counting a file's RLE stream as its bytes go by.
#include "compression_judge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace pixveil {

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

ErrorCode FinishJudging(CompressionJudge &judge, std::FILE *file, uint32_t size) {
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

}  // namespace pixveil
