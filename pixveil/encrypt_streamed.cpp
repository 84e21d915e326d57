// encrypt_streamed.cpp -- encryption through the library's chunked exports,
// in two passes and constant memory: the first decides whether the RLE
// stream pays and finds the payload's length, which fixes every byte in
// front of the payload (the cipher's table depends on that length too); the
// second reads, compresses, enciphers and writes chunk by chunk.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "container.h"
#include "encrypt.h"
#include "common/little_endian.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "pipeline.h"
#include "platform/files.h"
#include "progress.h"
#include "rtf.h"
#include "sink.h"

namespace pixveil {
namespace {

// The encoder never writes more than two bytes per input byte, plus one.
constexpr size_t kEncodedChunkCapacity = kStreamHeaderSize + 2 * kChunkSize + 1;

// Files from this size on are judged while the uncompressed container,
// the answer for most files (binary ones and text with few runs), is being
// written, from the same reads. When the stream pays after all, the guessed
// container is dropped unseen, as soon as the stream runs well below the
// file or at the end, and the compressed one is written.
constexpr uint32_t kGuessFrom = 4 * kChunkSize;

// One payload through the pipeline: read (and encoded) on the reading
// thread, enciphered on the calling one, written on the third.
class PayloadStream {
 public:
  PayloadStream(const StreamingExports &x, const PayloadShape &shape, std::FILE *file, QuendleCipher *cipher,
                Sink *output, CompressionJudge *judge, ProgressLine *progress)
      : x_(x),
        shape_(shape),
        file_(file),
        cipher_(cipher),
        output_(output),
        judge_(judge),
        progress_(progress),
        encoder_(nullptr, RleCloser{&x}),
        remaining_(shape.size) {}

  // The buffers and the encoder the stream needs.
  ErrorCode Prepare() {
    if (shape_.compressed || judge_) {
      scratch_.reset(new (std::nothrow) char[kChunkSize]);
      if (!scratch_) return kOutOfMemory;
    }
    if (shape_.compressed) {
      encoder_.reset(x_.rleEncoderStart());
      if (!encoder_) return kOutOfMemory;
    }
    return kOk;
  }

  size_t ChunkCapacity() const { return shape_.compressed ? kEncodedChunkCapacity : kChunkSize; }

  ErrorCode Produce(Chunk &chunk, bool *more) {
    if (shape_.compressed && first_) {
      std::memcpy(chunk.bytes.get(), kStreamMagic, sizeof kStreamMagic);
      common::WriteLittleEndian32(chunk.bytes.get() + sizeof kStreamMagic, shape_.encodedCount);
      chunk.size = kStreamHeaderSize;
    }
    first_ = false;
    const size_t want = std::min<size_t>(kChunkSize, remaining_);
    // The judge and the encoder read from a buffer of their own, which is
    // then copied or encoded into the chunk. The cipher writes the chunk in
    // place on another processor, and each line of it this thread had read
    // after the system wrote it would first have to be taken back from this
    // processor's cache (measured: a cipher up to three times slower).
    char *piece = shape_.compressed || (judge_ && !judge_->Done()) ? scratch_.get() : chunk.bytes.get();
    const ErrorCode read = Read(piece, want, more);
    if (read != kOk) return read;
    if (shape_.compressed) return Encode(chunk, piece, want, *more);
    chunk.size = want;
    return judge_ ? Judge(chunk, piece, want, more) : kOk;
  }

  // More bytes than the cipher was started for cannot come: the reader
  // stops a file that changed before.
  ErrorCode Encipher(Chunk &chunk) {
    return x_.cipherFeed(cipher_, chunk.bytes.get(), static_cast<int32_t>(chunk.size)) == -1 ? kOk : kNothingDone;
  }

  ErrorCode Write(Chunk &chunk) { return output_->Write(chunk.bytes.get(), chunk.size); }

 private:
  ErrorCode Read(char *piece, size_t want, bool *more) {
    if (ReadFully(file_, piece, want) != want) return kReadMismatch;
    remaining_ -= static_cast<uint32_t>(want);
    *more = remaining_ > 0;
    if (progress_) progress_->Show(shape_.size - remaining_);
    // A file that grew since it was measured would make a container that
    // silently leaves the rest out.
    if (!*more && std::fgetc(file_) != EOF) return kReadMismatch;
    return kOk;
  }

  // A file that changed since the first pass counted it encodes to another
  // length: caught as soon as the stream runs past the count, or at its end.
  ErrorCode Encode(Chunk &chunk, const char *piece, size_t want, bool more) {
    const int32_t encoded = x_.rleEncoderFeed(encoder_.get(), piece, static_cast<int32_t>(want),
                                              chunk.bytes.get() + chunk.size, more ? 0 : 1);
    if (encoded < 0) return kDecompressionFailed;
    chunk.size += static_cast<size_t>(encoded);
    encodedTotal_ += static_cast<uint32_t>(encoded);
    if (encodedTotal_ > shape_.encodedCount || (!more && encodedTotal_ != shape_.encodedCount)) return kReadMismatch;
    return kOk;
  }

  ErrorCode Judge(Chunk &chunk, const char *piece, size_t want, bool *more) {
    if (!judge_->Feed(piece, want)) return kOutOfMemory;  // the counter failed
    if (piece != chunk.bytes.get()) std::memcpy(chunk.bytes.get(), piece, want);
    if (judge_->LikelyWorth()) *more = false;
    return kOk;
  }

  const StreamingExports &x_;
  const PayloadShape shape_;
  std::FILE *file_;
  QuendleCipher *cipher_;
  Sink *output_;
  CompressionJudge *judge_;
  ProgressLine *progress_;
  std::unique_ptr<char[]> scratch_;
  RleStream encoder_;
  uint32_t remaining_;
  uint64_t encodedTotal_ = 0;
  bool first_ = true;
};

// One streamed encryption. Its progress lines are due when the file is
// large and the run not quiet; the saving line is shown once, by the first
// container whose size passed the limits. The percentage line runs over
// every pass that writes a container.
struct StreamedEncryption {
  const StreamingExports &x;
  const FileJob &job;
  bool progress;
  bool announced;
  ProgressLine *percentage;
};

// What surrounds a payload of a given shape, fixed before it is written.
struct ContainerFrame {
  OwnedString header;  // the Notewell header, its recorded size set
  char bitmapHeader[kBitmapDataOffset];
  uint64_t dataLength = 0;  // the header and the payload
  int32_t imageLength = 0;
  std::string opening, closing;  // the RTF document around the image
};

// The frame, with the limits checked: a bitmap below 2 GiB, and a document
// too, as readers take its size as a signed 32-bit number as well.
ErrorCode FrameContainer(const StreamedEncryption &e, const PayloadShape &shape, ContainerFrame *frame) {
  const ContainerOptions &options = e.job.container;
  const char *password = e.job.password.c_str();
  frame->header.reset(BuildHeader(static_cast<int32_t>(shape.Length()),
                                  shape.compressed ? kCompressionRle : kCompressionNone, e.job.name.c_str(), password));
  if (!frame->header) return kHeaderFailed;
  frame->dataLength = uint64_t{frame->header.size()} + shape.Length();
  if (frame->dataLength > INT32_MAX) return kTooLarge;
  frame->imageLength = e.x.bmpHeader(static_cast<int32_t>(frame->dataLength), options.foreground, options.background,
                                     frame->bitmapHeader);
  if (frame->imageLength <= 0) return kTooLarge;
  SetRecordedSize(frame->header.get(), frame->imageLength, password);
  if (options.bmpOutput) return kOk;
  frame->opening = DocumentOpening(options.warningText) + PictureOpening(frame->imageLength);
  frame->closing = DocumentClosing();
  if (frame->opening.size() + static_cast<uint64_t>(frame->imageLength) + frame->closing.size() > INT32_MAX)
    return kTooLarge;
  return kOk;
}

void Announce(StreamedEncryption &e) {
  if (!e.progress || e.announced) return;
  Print("\xFE Encrypting ...\n");
  Print(e.job.container.bmpOutput ? "\xFE Saving BMP file %s ...\n" : "\xFE Saving RTF file %s ...\n",
        VisibleName(e.job.outputPath).c_str());
  e.announced = true;
}

ErrorCode WriteText(Sink &output, const std::string &text) { return output.Write(text.data(), text.size()); }

ErrorCode WriteZeros(Sink &output, uint64_t count) {
  static const char kZeros[4096] = {};
  while (count > 0) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, sizeof kZeros));
    const ErrorCode code = output.Write(kZeros, piece);
    if (code != kOk) return code;
    count -= piece;
  }
  return kOk;
}

ErrorCode WriteFrameOpening(Sink &output, const ContainerFrame &frame) {
  ErrorCode code = WriteText(output, frame.opening);
  if (code == kOk) code = output.Write(frame.bitmapHeader, kBitmapDataOffset);
  if (code == kOk) code = output.Write(frame.header.get(), frame.header.size());
  return code;
}

// The image's padding after the data, and the document's end.
ErrorCode WriteFrameClosing(Sink &output, const ContainerFrame &frame) {
  const uint64_t padding = static_cast<uint64_t>(frame.imageLength) - kBitmapDataOffset - frame.dataLength;
  const ErrorCode code = WriteZeros(output, padding);
  return code == kOk ? WriteText(output, frame.closing) : code;
}

// The whole container for a payload of the given shape, written in order
// and handed back complete but not yet in place (left empty when the judge
// ended the payload early). The limits are checked before the output is
// opened.
ErrorCode WriteContainer(StreamedEncryption &e, std::FILE *file, const PayloadShape &shape,
                         std::unique_ptr<Sink> *complete, CompressionJudge *judge = nullptr) {
  ContainerFrame frame;
  ErrorCode code = FrameContainer(e, shape, &frame);
  if (code != kOk) return code;
  Announce(e);
  Cipher cipher = StartPayloadCipher(e.x, e.job.password.c_str(), shape.Length());
  if (!cipher) return kNothingDone;
  auto output = std::make_unique<Sink>(e.job.outputPath, e.job.name, e.job.detail);
  code = output->Open();
  if (code == kOk) code = WriteFrameOpening(*output, frame);
  if (code == kOk) code = StreamPayload(e.x, shape, file, cipher.get(), output.get(), judge, e.percentage);
  if (code != kOk || (judge && !judge->Done())) return code;
  code = WriteFrameClosing(*output, frame);
  if (code == kOk) *complete = std::move(output);
  return code;
}

// With compression on, the judge decides between the two containers. A
// large file's uncompressed container is written while the judge counts
// (a guess); it is kept when the stream does not pay. Standard output
// cannot take a guess back, so there the judge reads the whole file first.
ErrorCode WriteJudgedContainer(StreamedEncryption &e, std::FILE *file, uint32_t size,
                               std::unique_ptr<Sink> *complete) {
  CompressionJudge judge(e.x, size);
  if (!judge.Ready()) return kOutOfMemory;
  if (size >= kGuessFrom && !IsStandardStream(e.job.outputPath)) {
    const ErrorCode guessed = WriteContainer(e, file, PayloadShape{size, false, 0}, complete, &judge);
    if (guessed != kOk || (*complete && !judge.Worth())) return guessed;
    complete->reset();
    // The pipeline may have read past what the judge was fed.
    if (std::fseek(file, static_cast<long>(judge.Offset()), SEEK_SET) != 0) return kReadMismatch;
  }
  const ErrorCode judged = FinishJudging(judge, file, size);
  if (judged != kOk) return judged;
  std::rewind(file);
  return WriteContainer(e, file, PayloadShape{size, judge.Worth(), judge.Worth() ? judge.EncodedCount() : 0},
                        complete);
}

}  // namespace

ErrorCode StreamPayload(const StreamingExports &x, const PayloadShape &shape, std::FILE *file, QuendleCipher *cipher,
                        Sink *output, CompressionJudge *judge, ProgressLine *progress) {
  PayloadStream stream(x, shape, file, cipher, output, judge, progress);
  const ErrorCode prepared = stream.Prepare();
  if (prepared != kOk) return prepared;
  PipelineStages stages;
  stages.produce = [&](Chunk &chunk, bool *more) { return stream.Produce(chunk, more); };
  stages.transform = [&](Chunk &chunk) { return stream.Encipher(chunk); };
  stages.consume = [&](Chunk &chunk) { return stream.Write(chunk); };
  return RunPipeline(kPipelineSlots, stream.ChunkCapacity(), stages);
}

ErrorCode EncryptStreamed(const StreamingExports &x, const FileJob &job, bool progress, const os::FileState &before) {
  const long long fileSize = os::FileSize(job.inputPath.c_str());
  if (fileSize > INT32_MAX) return kTooLarge;
  if (fileSize <= 0) return kNothingDone;
  const auto size = static_cast<uint32_t>(fileSize);
  InputFile file(os::OpenFile(job.inputPath.c_str(), "rb"));
  if (!file) return kNothingDone;

  if (progress) Print("\xFE Reading file ...\n");
  ProgressLine percentage(job.name, size, job.quiet);
  StreamedEncryption e{x, job, progress, false, &percentage};
  std::unique_ptr<Sink> complete;
  const ErrorCode code = job.container.compress
                             ? WriteJudgedContainer(e, file.get(), size, &complete)
                             : WriteContainer(e, file.get(), PayloadShape{size, false, 0}, &complete);
  if (code != kOk) return code;
  // Every read is done: a file written over in place while it was read
  // would leave a container holding neither version, so it is dropped.
  // (Standard output has had its bytes already; the spooled input it is
  // made from is the tool's own and does not change.)
  if (!InputUnchanged(job, before)) return kReadMismatch;
  return complete->Commit();
}

}  // namespace pixveil
