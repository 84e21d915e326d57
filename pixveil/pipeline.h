// pipeline.h -- three stages over a ring of chunks, each stage on a thread of
// its own: the streamed pipelines read, encipher and write through it.
#ifndef PIXVEIL_PIPELINE_H
#define PIXVEIL_PIPELINE_H

#include <cstddef>
#include <functional>
#include <memory>

#include "codes.h"

namespace pixveil {

// A buffer handed from stage to stage.
struct Chunk {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
  size_t size = 0;
};

// Each stage returns kOk to go on, or the code of its failure. produce fills
// an empty chunk and says whether more follow; transform works on it in
// place; consume takes it, and the chunk is then reused.
struct PipelineStages {
  std::function<ErrorCode(Chunk &chunk, bool *more)> produce;
  std::function<ErrorCode(Chunk &chunk)> transform;
  std::function<ErrorCode(Chunk &chunk)> consume;
};

// Runs the stages over a ring of `slots` chunks of `capacity` bytes each:
// produce on a thread of its own, transform on the calling thread, consume on
// a third thread; the chunks pass the stages in order. The first stage to
// fail stops the others at once (nothing more is produced or consumed) and
// its code is returned; kOutOfMemory when the buffers or threads cannot be
// had; kOk once every chunk has passed every stage.
// When RunPipeline returns, every thread it started has ended, whatever the
// outcome: what the stages captured may be read and released at once.
// Transform is the heavy stage: the two other threads defer to it
// (common::DeferToBusyThreads).
ErrorCode RunPipeline(size_t slots, size_t capacity, const PipelineStages &stages);

}  // namespace pixveil

#endif
