// pipeline.h -- three stages over a ring of chunks: the streamed pipelines
// read, encipher and write through it, the reading and the writing on
// threads of their own whenever those get a processor.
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

// Runs the stages over a ring of `slots` chunks of `capacity` bytes each, in
// order: transform on the calling thread; produce and consume on a reading
// and a writing thread, or on the calling thread itself when its next chunk
// is not read yet and no read is under way (or no chunk is free to read into
// and no write is under way): on a busy machine a woken thread can wait a
// whole time slice for a processor, and the cipher would stand still that
// long. Each stage still handles one chunk at a time, in order. The first
// stage to fail stops the others at once (nothing more is produced or
// consumed) and its code is returned; kOutOfMemory when the buffers or
// threads cannot be had; kOk once every chunk has passed every stage.
// When RunPipeline returns, every thread it started has ended, whatever the
// outcome: what the stages captured may be read and released at once.
// Transform is the heavy stage: the two other threads defer to it
// (common::DeferToBusyThreads).
ErrorCode RunPipeline(size_t slots, size_t capacity, const PipelineStages &stages);

}  // namespace pixveil

#endif
