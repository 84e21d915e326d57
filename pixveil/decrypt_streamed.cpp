// decrypt_streamed.cpp -- decryption through the library's chunked exports,
// in constant memory: the image's headers are checked as the codec checks
// them, then only the payload is read, deciphered, expanded when it is an
// RLE stream, and written, chunk by chunk.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "container.h"
#include "decrypt.h"
#include "common/little_endian.h"
#include "output.h"
#include "paths.h"
#include "pipeline.h"
#include "progress.h"
#include "sink.h"

namespace pixveil {
namespace {

// Where the payload lies in the file, and its length.
struct PayloadPlace {
  long long offset = 0;
  long long length = 0;
};

// From the bitmap's headers, checked as the codec checks them.
ErrorCode LocatePayload(const OpenedContainer &c, PayloadPlace *place) {
  char bitmapHeader[kBitmapDataOffset];
  const size_t headerBytes = std::min<size_t>(sizeof bitmapHeader, static_cast<size_t>(c.recorded));
  if (std::fseek(c.file.get(), c.imageOffset, SEEK_SET) != 0) return kNothingDone;
  // The file held the image when it was probed: reading less means it shrank.
  if (ReadFully(c.file.get(), bitmapHeader, headerBytes) < headerBytes) return kReadMismatch;
  if (!ImageHoldsItsData(bitmapHeader, c.recorded)) return kBitmapDamaged;
  const uint32_t dataOffset = common::ReadLittleEndian32(bitmapHeader + 10);
  const auto dataLength = static_cast<int32_t>(common::ReadLittleEndian32(bitmapHeader + 34));
  place->length = static_cast<long long>(dataLength) - static_cast<long long>(kNameOffset + c.nameLength);
  if (place->length <= 0) return kNoPayload;
  place->offset = static_cast<long long>(c.imageOffset) + dataOffset + kNameOffset + c.nameLength;
  return kOk;
}

void PrintDecryptionSteps(const OpenedContainer &c) {
  if (!c.progress) return;
  Print("\xFE Reading file ...\n");
  Print("\xFE Decrypting ...\n");
  Print("\xFE Saving file \"%s\" ...\n", VisibleName(c.outputPath).c_str());
}

// An RLE payload's stream header, deciphered. What is then left to read is
// the encoded bytes its count names (the whole-file reader ignores any bytes
// after them too).
ErrorCode ReadStreamHeader(const StreamingExports &x, std::FILE *file, QuendleCipher *cipher, uint64_t *remaining) {
  if (*remaining < kStreamHeaderSize) return kNotCompressed;
  char streamHeader[kStreamHeaderSize];
  if (ReadFully(file, streamHeader, sizeof streamHeader) != sizeof streamHeader) return kReadMismatch;
  x.cipherFeed(cipher, streamHeader, sizeof streamHeader);
  const auto count = static_cast<int32_t>(common::ReadLittleEndian32(streamHeader + 4));
  if (std::memcmp(streamHeader, kStreamMagic, sizeof kStreamMagic) != 0 || count < 1) return kNotCompressed;
  if (static_cast<uint64_t>(count) > *remaining - kStreamHeaderSize) return kDecompressionFailed;
  *remaining = static_cast<uint64_t>(count);
  return kOk;
}

// Where the deciphered payload goes: through the decoder when it is an RLE
// stream, then into the output file (or standard output), unless the
// container names none (the bytes are then only counted, and the write fails
// at the end).
class PayloadSink {
 public:
  PayloadSink(const StreamingExports &x, const FileJob &job, const OpenedContainer &c)
      : x_(x), c_(c), decoder_(nullptr, RleCloser{&x}), output_(c.outputPath, job.name, job.detail) {}

  ErrorCode Open() {
    if (c_.compression == kCompressionRle) {
      decoder_.reset(x_.rleDecoderStart());
      if (!decoder_) return kOutOfMemory;
    }
    if (c_.named) {
      const ErrorCode opened = output_.Open();
      if (opened != kOk) return opened;
    }
    if (decoder_) {
      expansion_.bytes.reset(new (std::nothrow) char[kChunkSize]);
      if (!expansion_.bytes) return kOutOfMemory;
      expansion_.capacity = kChunkSize;
    }
    return kOk;
  }

  ErrorCode Take(const char *bytes, size_t count) { return decoder_ ? Expand(bytes, count) : Write(bytes, count); }

  // What the decoder still holds, then the output put in place.
  ErrorCode Finish() {
    if (decoder_) {
      ErrorCode code = Expand(nullptr, 0);
      if (code == kOk) code = Write(expansion_.bytes.get(), expansion_.size);
      if (code != kOk) return code;
    }
    return c_.named ? output_.Commit() : kUnknownFormat;
  }

  uint64_t Written() const { return written_; }

 private:
  ErrorCode Write(const char *bytes, size_t count) {
    written_ += count;
    return c_.named ? output_.Write(bytes, count) : kOk;
  }

  // Expands count encoded bytes (none: what the decoder still holds) and
  // writes each full buffer. An expansion past what a container may hold is
  // refused, as the whole-file reader refuses it.
  ErrorCode Expand(const char *encoded, size_t count) {
    for (;;) {
      int32_t used = 0;
      const int32_t made = x_.rleDecoderFeed(decoder_.get(), encoded, static_cast<int32_t>(count), &used,
                                             expansion_.bytes.get() + expansion_.size,
                                             static_cast<int32_t>(expansion_.capacity - expansion_.size));
      if (made < 0 || written_ + expansion_.size + static_cast<uint64_t>(made) > INT32_MAX) return kDecompressionFailed;
      expansion_.size += static_cast<size_t>(made);
      encoded += used;
      count -= static_cast<size_t>(used);
      if (expansion_.size == expansion_.capacity) {
        const ErrorCode code = Write(expansion_.bytes.get(), expansion_.size);
        if (code != kOk) return code;
        expansion_.size = 0;
      } else if (count == 0 && made == 0) {
        return kOk;
      }
    }
  }

  const StreamingExports &x_;
  const OpenedContainer &c_;
  RleStream decoder_;
  Sink output_;
  Chunk expansion_;
  uint64_t written_ = 0;
};

// Reads the remaining payload, deciphers it and hands it to the sink.
ErrorCode StreamToSink(const StreamingExports &x, std::FILE *file, QuendleCipher *cipher, uint64_t remaining,
                       PayloadSink &sink, ProgressLine &progress) {
  const uint64_t total = remaining;
  PipelineStages stages;
  stages.produce = [&](Chunk &chunk, bool *more) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.capacity, remaining));
    chunk.size = ReadFully(file, chunk.bytes.get(), want);
    if (chunk.size != want) return kReadMismatch;
    remaining -= want;
    *more = remaining > 0;
    progress.Show(total - remaining);
    return kOk;
  };
  stages.transform = [&](Chunk &chunk) {
    return x.cipherFeed(cipher, chunk.bytes.get(), static_cast<int32_t>(chunk.size)) == -1 ? kOk : kDecryptionFailure;
  };
  stages.consume = [&](Chunk &chunk) { return sink.Take(chunk.bytes.get(), chunk.size); };
  return RunPipeline(kPipelineSlots, kChunkSize, stages);
}

}  // namespace

ErrorCode DecryptStreamed(const StreamingExports &x, const FileJob &job, const OpenedContainer &c,
                          uint64_t *written) {
  const char *password = job.password.c_str();
  PayloadPlace place;
  ErrorCode code = LocatePayload(c, &place);
  if (code != kOk) return code;
  PrintDecryptionSteps(c);
  if (place.offset > LONG_MAX || std::fseek(c.file.get(), static_cast<long>(place.offset), SEEK_SET) != 0)
    return kNothingDone;
  Cipher cipher = StartPayloadCipher(x, password, static_cast<uint32_t>(place.length));
  if (!cipher) return kDecryptionFailure;
  auto remaining = static_cast<uint64_t>(place.length);
  if (c.compression == kCompressionRle) code = ReadStreamHeader(x, c.file.get(), cipher.get(), &remaining);
  PayloadSink sink(x, job, c);
  if (code == kOk) code = sink.Open();
  if (code == kOk) {
    ProgressLine progress(job.name, remaining, job.quiet);
    code = StreamToSink(x, c.file.get(), cipher.get(), remaining, sink, progress);
  }
  if (code == kOk) code = sink.Finish();
  if (code == kOk) *written = sink.Written();
  return code;
}

}  // namespace pixveil
