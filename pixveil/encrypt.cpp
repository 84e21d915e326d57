// encrypt.cpp -- the way one file goes into its container: streamed when the
// library can, else as a whole.
#include "encrypt.h"

#include "container.h"

namespace pixveil {

ErrorCode EncryptFile(const FileJob &job) {
  // Taken before the size, so that whatever happens to the file from here
  // on shows when it is looked at again after the last read.
  os::FileState before;
  if (!os::ReadFileState(job.inputPath.c_str(), &before)) return kNothingDone;
  const int32_t size = InputFileLength(job.inputPath.c_str());
  if (size < 0) return kTooLarge;
  if (size == 0) return kNothingDone;
  const bool progress = size > kLargeFileSize && !job.quiet;
  if (const StreamingExports *exports = Streaming()) return EncryptStreamed(*exports, job, progress, before);
  return EncryptWhole(job, progress, before);
}

bool InputUnchanged(const FileJob &job, const os::FileState &before) {
  os::FileState after;
  return os::ReadFileState(job.inputPath.c_str(), &after) && after == before;
}

}  // namespace pixveil
