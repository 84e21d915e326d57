// compression_judge.h -- whether a file's RLE stream is worth storing,
// decided from the file's bytes fed in pieces, as the streamed encryption
// reads them.
#ifndef PIXVEIL_COMPRESSION_JUDGE_H
#define PIXVEIL_COMPRESSION_JUDGE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "codes.h"
#include "streaming.h"

namespace pixveil {

// Judged as the whole-file way judges it (the stream strictly shorter than
// the text up to the first zero byte), and the stream's encoded length when
// it is worth it. The count only grows, so once a zero byte has fixed the
// text's length and the count has reached it, the answer is no and the rest
// is skipped: most binary files are decided within their first few kilobytes.
class CompressionJudge {
 public:
  CompressionJudge(const StreamingExports &x, uint32_t size);
  // False when the counter could not be had.
  bool Ready() const { return counter_ != nullptr; }
  // The next bytes of the file; false when the counter fails.
  bool Feed(const char *bytes, size_t count);
  // Bytes fed so far, and whether the rest is still wanted.
  uint32_t Offset() const { return offset_; }
  bool Done() const { return offset_ == size_ || decidedNo_; }
  // Once Done: the answer, and the encoded length (without the stream's
  // header) when it is yes.
  bool Worth() const { return !decidedNo_ && kStreamHeaderSize + count_ < textLength_; }
  uint32_t EncodedCount() const { return static_cast<uint32_t>(count_); }
  // A guess before Done: the stream has run well below the bytes fed so far
  // over a good stretch, so it will most likely pay.
  bool LikelyWorth() const;

 private:
  const StreamingExports *exports_;
  RleStream counter_;
  uint32_t size_;
  uint32_t offset_ = 0;
  uint64_t textLength_;
  bool zeroSeen_ = false;
  bool decidedNo_ = false;
  uint64_t count_ = 0;
};

// Feeds the judge the rest of the file, from its offset on, reading small
// pieces that stay in the processor's cache until counted. kOk, or
// kReadMismatch for a file shorter than its size, kOutOfMemory.
ErrorCode FinishJudging(CompressionJudge &judge, std::FILE *file, uint32_t size);

}  // namespace pixveil

#endif
