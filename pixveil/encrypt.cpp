// encrypt.cpp -- the way one file goes into its container: streamed when the
// library can, else as a whole.
#include "encrypt.h"

#include "container.h"

namespace pixveil {

ErrorCode EncryptFile(const FileJob &job) {
  const int32_t size = InputFileLength(job.inputPath.c_str());
  if (size < 0) return kTooLarge;
  if (size == 0) return kNothingDone;
  const bool progress = size > kLargeFileSize && !job.quiet;
  if (const StreamingExports *exports = Streaming()) return EncryptStreamed(*exports, job, progress);
  return EncryptWhole(job, progress);
}

}  // namespace pixveil
