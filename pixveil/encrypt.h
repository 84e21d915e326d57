// encrypt.h -- one file into a container. Streamed through the library's
// chunked exports when it has them, in two passes and constant memory;
// otherwise the whole file goes through memory in one piece.
#ifndef PIXVEIL_ENCRYPT_H
#define PIXVEIL_ENCRYPT_H

#include <cstdint>
#include <cstdio>

#include "codes.h"
#include "compression_judge.h"
#include "job.h"
#include "platform/files.h"
#include "progress.h"
#include "sink.h"
#include "streaming.h"

namespace pixveil {

// Writes the job's input into a container at its output path. The input is
// measured again: it may have changed since the driver looked. An input
// that changes while it is read (written over in place, replaced, resized)
// gives kReadMismatch and nothing is written.
ErrorCode EncryptFile(const FileJob &job);

// The two ways EncryptFile chooses between; progress: the file is large and
// the run not quiet; before: the input's state before anything was read.
ErrorCode EncryptStreamed(const StreamingExports &x, const FileJob &job, bool progress, const os::FileState &before);
ErrorCode EncryptWhole(const FileJob &job, bool progress, const os::FileState &before);
// True when the input is still as it was before it was read.
bool InputUnchanged(const FileJob &job, const os::FileState &before);

// A streamed payload: size bytes of the file, stored as they are, or as an
// RLE stream of encodedCount encoded bytes behind the stream's own header.
struct PayloadShape {
  uint32_t size = 0;
  bool compressed = false;
  uint32_t encodedCount = 0;
  uint32_t Length() const { return compressed ? static_cast<uint32_t>(kStreamHeaderSize) + encodedCount : size; }
};

// The second pass of streamed encryption: the payload read from the file's
// current position, RLE-encoded when compressed, enciphered and appended to
// output. The file must hold exactly the bytes the first pass counted: one
// that changed in between gives kReadMismatch, never a container with other
// contents than its header states. kWriteFailed, kOutOfMemory, or kOk when
// done.
// With a judge (for an uncompressed payload), every piece read is also fed
// to it, so that one read of the file serves both; and the payload ends
// early, with kOk, as soon as the judge finds the stream likely to pay: the
// judge is then not Done, and what was written is no container.
// The progress line, when given, is shown the bytes read.
ErrorCode StreamPayload(const StreamingExports &x, const PayloadShape &shape, std::FILE *file, QuendleCipher *cipher,
                        Sink *output, CompressionJudge *judge = nullptr, ProgressLine *progress = nullptr);

}  // namespace pixveil

#endif
