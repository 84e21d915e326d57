// encrypt.cpp -- one file into a container: read, compress when it pays,
// encipher, add the header, wrap in a bitmap and save as .bmp or .rtf.
//
// With the library's chunked exports the file is streamed in two passes and
// never held in memory: the first decides whether the RLE stream pays and
// finds the payload's length, which fixes every byte in front of the payload
// (the cipher's table depends on that length too); the second reads,
// compresses, enciphers and writes chunk by chunk. Without those exports the
// whole file goes through memory in one piece.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "container.h"
#include "dialogue.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/files.h"
#include "platform/replace.h"
#include "streaming.h"

namespace pixveil {
namespace {

// The encoder never writes more than two bytes per input byte, plus one.
constexpr size_t kEncodedChunkCapacity = kStreamHeaderSize + 2 * kChunkSize + 1;

bool WriteZeros(os::Replacement *output, uint64_t count) {
  static const char kZeros[4096] = {};
  while (count > 0) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, sizeof kZeros));
    if (!os::WriteReplacement(output, kZeros, piece)) return false;
    count -= piece;
  }
  return true;
}

bool WriteText(os::Replacement *output, const std::string &text) {
  return text.empty() || os::WriteReplacement(output, text.data(), text.size());
}

// What every container of one encryption shares.
struct EncryptJob {
  const StreamingExports *x;
  const char *inputPath, *fileName, *outputPath, *password, *tableKey;
  bool bmpOutput, warningText;
  int32_t foreground, background;
  // Progress lines for a large file: the saving line is shown once, by the
  // first container whose size passed the limits.
  bool progress;
  bool *announced;
};

// The whole container for a payload of `size` input bytes (stored as they
// are, or as the RLE stream of encodedCount encoded bytes), written in order
// and put in place only when complete, or, when complete is given, handed
// back complete but not yet in place. The limits are checked before the
// output is opened. With a judge, see StreamPayload.
int WriteContainer(const EncryptJob &job, std::FILE *file, uint32_t size, bool compressed, uint32_t encodedCount,
                   CompressionJudge *judge = nullptr, Output *complete = nullptr) {
  const StreamingExports &x = *job.x;
  const uint32_t payloadLength = compressed ? static_cast<uint32_t>(kStreamHeaderSize) + encodedCount : size;
  int nameLength = 0;
  OwnedString header(BuildHeader(static_cast<int32_t>(payloadLength), kHeaderVersion,
                                 compressed ? kCompressionRle : kCompressionNone, kFormatAttachment, &nameLength,
                                 job.fileName, job.password));
  if (!header) return kHeaderFailed;
  const uint64_t dataLength = uint64_t{header.size()} + payloadLength;
  if (dataLength > INT32_MAX) return kTooLarge;
  char bitmapHeader[kBitmapDataOffset];
  const int32_t imageLength =
      x.bmpHeader(static_cast<int32_t>(dataLength), job.foreground, job.background, bitmapHeader);
  if (imageLength <= 0) return kTooLarge;
  SetRecordedSize(header.get(), imageLength, job.password);

  std::string opening, closing;
  if (!job.bmpOutput) {
    opening = DocumentOpening(job.warningText) + PictureOpening(imageLength);
    closing = DocumentClosing();
    // Readers take a document's size as a signed 32-bit number as well.
    if (opening.size() + static_cast<uint64_t>(imageLength) + closing.size() > INT32_MAX) return kTooLarge;
  }

  if (job.progress && !*job.announced) {
    Print("\xFE Encrypting ...\n");
    Print(job.bmpOutput ? "\xFE Saving BMP file %s ...\n" : "\xFE Saving RTF file %s ...\n",
          VisibleName(job.outputPath).c_str());
    *job.announced = true;
  }
  Cipher cipher(x.cipherStart(job.password, job.tableKey, -1, static_cast<int32_t>(payloadLength)), CipherCloser{&x});
  if (!cipher) return kNothingDone;
  Output output(os::BeginReplacement(job.outputPath));
  if (!output) return kWriteFailed;
  if (!WriteText(output.get(), opening) || !os::WriteReplacement(output.get(), bitmapHeader, sizeof bitmapHeader) ||
      !os::WriteReplacement(output.get(), header.get(), header.size()))
    return kWriteFailed;
  const int code = StreamPayload(x, file, size, compressed, encodedCount, cipher.get(), output.get(), judge);
  if (code != kOk) return code;
  const uint64_t padding = static_cast<uint64_t>(imageLength) - kBitmapDataOffset - dataLength;
  if (!WriteZeros(output.get(), padding) || !WriteText(output.get(), closing)) return kWriteFailed;
  if (complete) {
    *complete = std::move(output);
    return kOk;
  }
  return os::CommitReplacement(output.release()) ? kOk : kWriteFailed;
}

// Files from this size on are judged while the uncompressed container,
// the answer for most files (binary ones and text with few runs), is being
// written, from the same reads. When the stream pays after all, the guessed
// container is dropped unseen, as soon as the stream runs well below the
// file or at the end, and the compressed one is written.
constexpr uint32_t kGuessFrom = 4 * kChunkSize;

int EncryptStreaming(const EncryptJob &job, bool compress) {
  const long long fileSize = os::FileSize(job.inputPath);
  if (fileSize > INT32_MAX) return kTooLarge;
  if (fileSize <= 0) return kNothingDone;
  const auto size = static_cast<uint32_t>(fileSize);
  InputFile file(os::OpenFile(job.inputPath, "rb"));
  if (!file) return kNothingDone;

  if (job.progress) Print("\xFE Reading file ...\n");
  if (!compress) return WriteContainer(job, file.get(), size, false, 0);

  CompressionJudge judge(*job.x, size);
  if (!judge.Ready()) return kOutOfMemory;
  if (size >= kGuessFrom) {
    Output guess;
    const int guessed = WriteContainer(job, file.get(), size, false, 0, &judge, &guess);
    if (guessed != kOk && guessed != kGuessDropped) return guessed;
    if (guessed == kOk && !judge.Worth()) return os::CommitReplacement(guess.release()) ? kOk : kWriteFailed;
    guess.reset();
    // The pipeline may have read past what the judge was fed.
    if (std::fseek(file.get(), static_cast<long>(judge.Offset()), SEEK_SET) != 0) return kReadMismatch;
  }
  const int judged = FinishJudging(judge, file.get(), size);
  if (judged != kOk) return judged;
  std::rewind(file.get());
  return WriteContainer(job, file.get(), size, judge.Worth(), judge.Worth() ? judge.EncodedCount() : 0);
}

int EncryptWholeFile(const char *inputPath, const char *fileName, const char *outputPath, const char *password,
                     const char *tableKey, bool compress, bool bmpOutput, bool warningText, int32_t foreground,
                     int32_t background, bool progress) {
  if (progress) Print("\xFE Reading file ...\n");
  OwnedString data(os::ReadWholeFile(inputPath));
  if (!data) return kNothingDone;
  int32_t n = static_cast<int32_t>(data.size());

  if (progress) Print("\xFE Encrypting ...\n");
  uint8_t compression = kCompressionNone;
  if (compress && RLECompressible(data.get()) != 0) {
    ByteString stream = nullptr;
    int32_t streamLength = 0;
    if (RLECompress(data.get(), &stream, &streamLength) == -1) {
      if (!stream) return kDecompressionFailed;
      n = streamLength;
      compression = kCompressionRle;
      data.reset(stream);
    }
  }

  if (!PayloadCipher(data.get(), n, password, tableKey)) return kNothingDone;

  int nameLength = 0;
  OwnedString joined(BuildHeader(n, kHeaderVersion, compression, kFormatAttachment, &nameLength, fileName, password));
  if (!joined) return kHeaderFailed;
  ByteString withPayload = AddBinaryString(joined.ref(), data.get(), 0);
  if (!withPayload) return kOutOfMemory;
  joined.reset(withPayload);
  data.reset();

  OwnedString image;
  int32_t imageLength = 0;
  if (StringToBMP(joined.get(), static_cast<int32_t>(joined.size()), image.ref(), &imageLength, foreground,
                  background) == 0 ||
      !image)
    return kBitmapFailed;
  joined.reset();
  PatchRecordedSize(image.get(), imageLength, password);

  if (bmpOutput) {
    if (progress) Print("\xFE Saving BMP file %s ...\n", VisibleName(outputPath).c_str());
    if (!WriteFileBytes(outputPath, image.get(), static_cast<size_t>(imageLength), true)) return kWriteFailed;
    return kOk;
  }

  int code = kOk;
  OwnedString document(WriteRtfDocument(image.get(), imageLength, warningText, &code));
  if (!document) return code != kOk ? code : kOutOfMemory;
  image.reset();
  if (progress) Print("\xFE Saving RTF file %s ...\n", VisibleName(outputPath).c_str());
  if (!WriteFileBytes(outputPath, document.get(), document.size(), true)) return kWriteFailed;
  return kOk;
}

}  // namespace

int StreamPayload(const StreamingExports &x, std::FILE *file, uint32_t size, bool compressed, uint32_t encodedCount,
                  QuendleCipher *cipher, os::Replacement *output, CompressionJudge *judge) {
  bool readMismatch = false, writeFailed = false, cipherRefused = false, guessDropped = false;
  std::unique_ptr<char[]> scratch;
  RleStream encoder(nullptr, RleCloser{&x});
  if (compressed || judge) {
    scratch.reset(new (std::nothrow) char[kChunkSize]);
    if (!scratch) return kOutOfMemory;
  }
  if (compressed) {
    encoder.reset(x.rleEncoderStart());
    if (!encoder) return kOutOfMemory;
  }
  uint32_t remaining = size;
  uint64_t encodedTotal = 0;
  bool first = true;

  PipelineStages stages;
  stages.produce = [&](Chunk &chunk, bool *more) {
    if (compressed && first) {
      std::memcpy(chunk.bytes.get(), kStreamMagic, sizeof kStreamMagic);
      for (int i = 0; i < 4; ++i) chunk.bytes[4 + i] = static_cast<char>(encodedCount >> (8 * i));
      chunk.size = kStreamHeaderSize;
    }
    first = false;
    const size_t want = std::min<size_t>(kChunkSize, remaining);
    // The judge counts from a buffer of its own, which is then copied into
    // the chunk. The cipher writes the chunk in place on another processor,
    // and each line of it this thread had read after the system wrote it
    // would first have to be taken back from this processor's cache
    // (measured: a cipher up to three times slower).
    char *into = compressed || (judge && !judge->Done()) ? scratch.get() : chunk.bytes.get();
    if (ReadFully(file, into, want) != want) {
      readMismatch = true;
      return false;
    }
    remaining -= static_cast<uint32_t>(want);
    *more = remaining > 0;
    // A file that grew since it was measured would make a container that
    // silently leaves the rest out.
    if (!*more && std::fgetc(file) != EOF) {
      readMismatch = true;
      return false;
    }
    if (!compressed) {
      chunk.size = want;
      if (!judge) return true;
      if (!judge->Feed(into, want)) return false;  // the counter failed: out of memory
      if (into != chunk.bytes.get()) std::memcpy(chunk.bytes.get(), into, want);
      guessDropped = judge->LikelyWorth();
      return !guessDropped;
    }
    const int32_t encoded = x.rleEncoderFeed(encoder.get(), into, static_cast<int32_t>(want),
                                             chunk.bytes.get() + chunk.size, *more ? 0 : 1);
    if (encoded < 0) {
      readMismatch = true;
      return false;
    }
    chunk.size += static_cast<size_t>(encoded);
    encodedTotal += static_cast<uint32_t>(encoded);
    if (!*more && encodedTotal != encodedCount) {
      readMismatch = true;
      return false;
    }
    return true;
  };
  stages.transform = [&](Chunk &chunk) {
    // More bytes than the cipher was started for means the file changed.
    if (x.cipherFeed(cipher, chunk.bytes.get(), static_cast<int32_t>(chunk.size)) != -1) {
      cipherRefused = true;
      return false;
    }
    return true;
  };
  stages.consume = [&](Chunk &chunk) {
    if (!os::WriteReplacement(output, chunk.bytes.get(), chunk.size)) {
      writeFailed = true;
      return false;
    }
    return true;
  };
  const size_t capacity = compressed ? kEncodedChunkCapacity : kChunkSize;
  if (RunPipeline(kPipelineSlots, capacity, stages)) return kOk;
  if (guessDropped) return kGuessDropped;
  if (readMismatch || cipherRefused) return kReadMismatch;
  if (writeFailed) return kWriteFailed;
  return kOutOfMemory;
}

int EncryptFile(const char *inputPath, const char *fileName, const char *outputPath, const char *password,
                const char *tableKey, bool compress, bool bmpOutput, bool warningText, int32_t foreground,
                int32_t background, bool quiet, bool *confirm, uint32_t attributeA, uint32_t attributeB) {
  if (!os::PathExists(inputPath)) return kFileNotFound;

  // A directory in the output's place is not offered for overwriting: the
  // write fails on it.
  if (*confirm && os::PathExists(outputPath) && !os::IsDirectory(outputPath)) {
    SetAttribute(kError);
    Print("\xFE Overwrite: \"%s\" ?", VisibleName(outputPath).c_str());
    SetAttribute(attributeA | attributeB);
    int key = AskKey("YNAQ", nullptr, true, false, 0, attributeA, attributeB);
    if (key == 'N') return kUserCancelled;
    if (key == 'A') *confirm = false;
    if (key == 27 || key == 'Q') {
      SetAttribute(kError);
      Print("* Cancelled *\n");
      SetAttribute(attributeA | attributeB);
      ExitTool(12);
    }
  }

  const int32_t size = InputFileLength(inputPath);
  if (size < 0) return kTooLarge;
  if (size == 0) return kNothingDone;
  const bool progress = size > kLargeFileSize && !quiet;
  if (const StreamingExports *exports = Streaming()) {
    bool announced = false;
    const EncryptJob job{exports,   inputPath,   fileName,   outputPath, password, tableKey,
                         bmpOutput, warningText, foreground, background, progress, &announced};
    return EncryptStreaming(job, compress);
  }
  return EncryptWholeFile(inputPath, fileName, outputPath, password, tableKey, compress, bmpOutput, warningText,
                          foreground, background, progress);
}

}  // namespace pixveil
