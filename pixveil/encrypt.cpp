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
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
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

// The first pass reads in small pieces, which stay in the processor's cache
// between being read and being counted.
constexpr size_t kJudgedPiece = 64 << 10;

// The first pass: whether the RLE stream is worth storing, judged as the
// whole-file path judges it (strictly shorter than the text up to the first
// zero byte), and the stream's encoded length when it is. The count only
// grows, so once a zero byte has fixed the text's length and the count has
// reached it, the answer is no without reading further: most binary files
// are decided within their first piece.
int DecideCompression(const StreamingExports &x, std::FILE *file, uint32_t size, bool *worth, uint32_t *encodedCount) {
  *worth = false;
  *encodedCount = 0;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kJudgedPiece]);
  RleStream counter(x.rleEncoderStart(), RleCloser{&x});
  if (!buffer || !counter) return kOutOfMemory;
  uint64_t textLength = size;
  bool zeroSeen = false;
  uint64_t count = 0;
  uint32_t offset = 0;
  while (offset < size) {
    const size_t want = std::min<size_t>(kJudgedPiece, size - offset);
    const size_t got = ReadFully(file, buffer.get(), want);
    if (got != want) return kReadMismatch;
    if (!zeroSeen) {
      if (const void *zero = std::memchr(buffer.get(), 0, got)) {
        zeroSeen = true;
        textLength = offset + static_cast<uint64_t>(static_cast<const char *>(zero) - buffer.get());
      }
    }
    offset += static_cast<uint32_t>(got);
    const int32_t encoded =
        x.rleEncoderFeed(counter.get(), buffer.get(), static_cast<int32_t>(got), nullptr, offset == size ? 1 : 0);
    if (encoded < 0) return kOutOfMemory;
    count += static_cast<uint32_t>(encoded);
    if (zeroSeen && kStreamHeaderSize + count >= textLength) return kOk;
  }
  *worth = kStreamHeaderSize + count < textLength;
  *encodedCount = static_cast<uint32_t>(count);
  return kOk;
}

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
// output is opened. kSpeculationDropped when stop was set before the end.
constexpr int kSpeculationDropped = -1;

int WriteContainer(const EncryptJob &job, std::FILE *file, uint32_t size, bool compressed, uint32_t encodedCount,
                   const std::atomic<bool> *stop = nullptr, Output *complete = nullptr) {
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
  const int code = StreamPayload(x, file, size, compressed, encodedCount, cipher.get(), output.get(), stop);
  if (code != kOk) return stop && *stop ? kSpeculationDropped : code;
  const uint64_t padding = static_cast<uint64_t>(imageLength) - kBitmapDataOffset - dataLength;
  if (!WriteZeros(output.get(), padding) || !WriteText(output.get(), closing)) return kWriteFailed;
  if (complete) {
    *complete = std::move(output);
    return kOk;
  }
  return os::CommitReplacement(output.release()) ? kOk : kWriteFailed;
}

// Files from this size on have their first pass run beside a second pass
// that guesses the RLE stream does not pay, which is the answer for most
// files: binary ones and text with few runs. When the guess holds, reading
// the file twice costs no more time than reading it once; when it fails the
// guessed container is dropped (unseen) as soon as the first pass knows.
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

  bool worth = false;
  uint32_t encodedCount = 0;
  int firstPass = kOk;
  if (size < kGuessFrom) {
    firstPass = DecideCompression(*job.x, file.get(), size, &worth, &encodedCount);
    if (firstPass != kOk) return firstPass;
    std::rewind(file.get());
    return WriteContainer(job, file.get(), size, worth, encodedCount);
  }

  InputFile counted(os::OpenFile(job.inputPath, "rb"));
  if (!counted) return kNothingDone;
  std::atomic<bool> dropGuess{false};
  std::thread decide;
  try {
    decide = std::thread([&] {
      firstPass = DecideCompression(*job.x, counted.get(), size, &worth, &encodedCount);
      if (firstPass != kOk || worth) dropGuess = true;
    });
  } catch (const std::system_error &) {
    return kOutOfMemory;
  }
  Output guess;
  const int guessed = WriteContainer(job, file.get(), size, false, 0, &dropGuess, &guess);
  decide.join();
  if (firstPass != kOk) return firstPass;
  if (!worth) {
    if (guessed != kOk) return guessed;
    return os::CommitReplacement(guess.release()) ? kOk : kWriteFailed;
  }
  guess.reset();
  std::rewind(file.get());
  return WriteContainer(job, file.get(), size, true, encodedCount);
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
                  QuendleCipher *cipher, os::Replacement *output, const std::atomic<bool> *stop) {
  bool readMismatch = false, writeFailed = false, cipherRefused = false;
  std::unique_ptr<char[]> scratch;
  RleStream encoder(nullptr, RleCloser{&x});
  if (compressed) {
    scratch.reset(new (std::nothrow) char[kChunkSize]);
    encoder.reset(x.rleEncoderStart());
    if (!scratch || !encoder) return kOutOfMemory;
  }
  uint32_t remaining = size;
  uint64_t encodedTotal = 0;
  bool first = true;

  PipelineStages stages;
  stages.produce = [&](Chunk &chunk, bool *more) {
    if (stop && *stop) return false;
    if (compressed && first) {
      std::memcpy(chunk.bytes.get(), kStreamMagic, sizeof kStreamMagic);
      for (int i = 0; i < 4; ++i) chunk.bytes[4 + i] = static_cast<char>(encodedCount >> (8 * i));
      chunk.size = kStreamHeaderSize;
    }
    first = false;
    const size_t want = std::min<size_t>(kChunkSize, remaining);
    char *into = compressed ? scratch.get() : chunk.bytes.get();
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
      return true;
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
