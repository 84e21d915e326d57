// streaming.h -- containers written and read in chunks, in constant memory,
// through the library's chunked exports, with reading, the cipher and
// writing on three threads.
#ifndef PIXVEIL_STREAMING_H
#define PIXVEIL_STREAMING_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/replace.h"
#include "quendle.h"

struct QuendleRle;

namespace pixveil {

// The library's chunked exports. A library older than them lacks some, and
// the tool then holds whole files in memory as it always did.
struct StreamingExports {
  QuendleCipher *(QCALL *cipherStart)(const char *password, const char *secondKey, int16_t mode, int32_t length);
  int16_t(QCALL *cipherFeed)(QuendleCipher *cipher, char *data, int32_t count);
  int16_t(QCALL *cipherEnd)(QuendleCipher *cipher);
  QuendleRle *(QCALL *rleEncoderStart)();
  int32_t(QCALL *rleEncoderFeed)(QuendleRle *encoder, const char *input, int32_t count, char *output, int16_t last);
  QuendleRle *(QCALL *rleDecoderStart)();
  int32_t(QCALL *rleDecoderFeed)(QuendleRle *decoder, const char *input, int32_t count, int32_t *used, char *output,
                                 int32_t capacity);
  int16_t(QCALL *rleStreamEnd)(QuendleRle *stream);
  int32_t(QCALL *bmpHeader)(int32_t length, int32_t foreground, int32_t background, char *header);
};

// The exports when the loaded library has all of them, else null. Setting
// PIXVEIL_WHOLE_FILE in the environment also gives null: the tests use it to
// hold both ways of working to the same bytes.
const StreamingExports *Streaming();

// Bytes read from a file at a time, and so the size of most chunks; a few
// chunks in flight keep the memory small whatever the file's size.
constexpr size_t kChunkSize = 1 << 19;
constexpr size_t kPipelineSlots = 4;

// The RLE stream's own header, enciphered with the payload in front of the
// encoded bytes.
constexpr size_t kStreamHeaderSize = 8;
constexpr char kStreamMagic[4] = {0x52, 0x5A, 0x01, 0x00};

// Owners that release what the pipelines open on every return path.
struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

struct RleCloser {
  const StreamingExports *exports;
  void operator()(QuendleRle *stream) const { exports->rleStreamEnd(stream); }
};
using RleStream = std::unique_ptr<QuendleRle, RleCloser>;

struct CipherCloser {
  const StreamingExports *exports;
  void operator()(QuendleCipher *cipher) const { exports->cipherEnd(cipher); }
};
using Cipher = std::unique_ptr<QuendleCipher, CipherCloser>;

// An unfinished output is dropped unless it was committed (released) first.
struct ReplacementCloser {
  void operator()(os::Replacement *replacement) const { os::AbandonReplacement(replacement); }
};
using Output = std::unique_ptr<os::Replacement, ReplacementCloser>;

// A buffer handed from stage to stage.
struct Chunk {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
  size_t size = 0;
};

// Runs three stages over a ring of `slots` chunks of `capacity` bytes each:
// produce on a thread of its own fills a chunk and says whether more follow;
// transform, on the calling thread, works on it in place; consume, on a third
// thread, takes it and hands it back for reuse. The chunks go through the
// stages in order. The first stage to return false stops the others: false
// is returned, and nothing more is produced or consumed. Also false when the
// buffers or threads cannot be had. Transform is the heavy stage: the two
// other threads defer to it (common::DeferToBusyThreads).
struct PipelineStages {
  std::function<bool(Chunk &chunk, bool *more)> produce;
  std::function<bool(Chunk &chunk)> transform;
  std::function<bool(Chunk &chunk)> consume;
};
bool RunPipeline(size_t slots, size_t capacity, const PipelineStages &stages);

// Whether a file's RLE stream is worth storing, judged as the whole-file
// path judges it (strictly shorter than the text up to the first zero byte),
// from the file's bytes fed in order, and the stream's encoded length when it
// is. The count only grows, so once a zero byte has fixed the text's length
// and the count has reached it, the answer is no and the rest is skipped:
// most binary files are decided within their first few kilobytes.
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
int FinishJudging(CompressionJudge &judge, std::FILE *file, uint32_t size);

// What StreamPayload gives when it stopped because the judge it fed found
// the stream likely to pay after all.
constexpr int kGuessDropped = -1;

// The second pass of encryption: size bytes of the file from its current
// position, as an RLE stream of encodedCount encoded bytes (its header
// included) when compressed, enciphered and appended to output. The file
// must hold exactly the bytes the first pass counted: one that changed in
// between gives kReadMismatch, never a container with other contents than
// its header states. kWriteFailed, kOutOfMemory otherwise; kOk when done.
// With a judge (for an uncompressed payload), every piece read is also fed
// to it, so that one read of the file serves both; it stops with
// kGuessDropped as soon as the judge finds the stream likely to pay.
int StreamPayload(const StreamingExports &x, std::FILE *file, uint32_t size, bool compressed, uint32_t encodedCount,
                  QuendleCipher *cipher, os::Replacement *output, CompressionJudge *judge = nullptr);

// Reads exactly count bytes unless the file ends first; the number read.
size_t ReadFully(std::FILE *file, char *into, size_t count);

}  // namespace pixveil

#endif
