// decrypt.cpp -- a container (bare bitmap or RTF document, ours or the
// editor's) back into the file it holds. Every size the file states is held
// against what the file really holds before anything is allocated or read.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "container.h"
#include "dialogue.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/files.h"
#include "streaming.h"

namespace pixveil {
namespace {

uint32_t ReadLittleEndian32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Bytes [offset, offset + count) of the file: from the probe buffer when it
// holds them, else read from the file. False when the file is shorter.
bool BytesAt(FILE *file, const char *probe, size_t got, size_t offset, size_t count, std::string *out) {
  if (offset + count <= got) {
    out->assign(probe + offset, count);
    return true;
  }
  out->assign(count, '\0');
  if (count == 0) return true;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(&(*out)[0], 1, count, file) == count;
}

// The bitmap headers as the codec will read them: the recorded data must lie
// inside the image, so a lying size field is refused before it is used.
bool ImageHoldsItsData(const unsigned char *image, int32_t length) {
  if (length < 55 || image[0] != 'B' || image[1] != 'M') return false;
  const uint32_t offBits = ReadLittleEndian32(image + 10);
  const uint32_t headerSize = ReadLittleEndian32(image + 14);
  const int32_t width = static_cast<int32_t>(ReadLittleEndian32(image + 18));
  const int32_t height = static_cast<int32_t>(ReadLittleEndian32(image + 22));
  const int32_t dataSize = static_cast<int32_t>(ReadLittleEndian32(image + 34));
  if (headerSize != 40 || offBits < 55 || width == 0 || height == 0 || dataSize <= 0) return false;
  return static_cast<uint64_t>(offBits) + static_cast<uint64_t>(dataSize) <= static_cast<uint64_t>(length);
}

bool EndsInSeparator(const std::string &path) {
  if (path.empty()) return true;
  char last = path.back();
  if (last == '\\' || last == '/') return true;
  return path.size() == 2 && path[1] == ':';
}

// Where the image lies in the container file, and what its header said.
struct ContainerPayload {
  std::FILE *file;
  long imageOffset;
  int32_t recorded;  // the image's length
  size_t nameLength;
  uint8_t compression;
};

void PrintDecryptionSteps(const char *target, bool progress) {
  if (!progress) return;
  Print("\xFE Reading file ...\n");
  Print("\xFE Decrypting ...\n");
  Print("\xFE Saving file \"%s\" ...\n", VisibleName(target).c_str());
}

// Both readers write the output to target unless it names no file (a format
// without a name leaves the directory there): then every check still runs
// and only the write fails.
int DecryptWholeFile(const ContainerPayload &c, const char *password, const char *tableKey, const char *target,
                     bool targetNamed, bool progress, uint64_t *outputLength) {
  OwnedString image(os::NewByteString(nullptr, static_cast<uint32_t>(c.recorded)));
  if (!image) return kOutOfMemory;
  if (progress) Print("\xFE Reading file ...\n");
  if (std::fseek(c.file, c.imageOffset, SEEK_SET) != 0) return kNothingDone;
  const size_t read = std::fread(image.get(), 1, static_cast<size_t>(c.recorded), c.file);
  if (read == 0) return kNothingDone;
  if (read < static_cast<size_t>(c.recorded)) return kReadMismatch;

  if (!ImageHoldsItsData(reinterpret_cast<const unsigned char *>(image.get()), c.recorded)) return kDecryptionFailure;
  OwnedString data;
  int32_t dataLength = 0;
  if (BMPToString(image.get(), data.ref(), &dataLength) == 0 || !data) return kDecryptionFailure;
  image.reset();

  if (progress) Print("\xFE Decrypting ...\n");
  const long long payloadLength =
      static_cast<long long>(dataLength) - static_cast<long long>(kNameOffset + c.nameLength);
  if (payloadLength <= 0 || dataLength > static_cast<int32_t>(data.size())) return kDecryptionFailure;
  char *payload = data.get() + kNameOffset + c.nameLength;
  if (!PayloadCipher(payload, static_cast<int32_t>(payloadLength), password, tableKey)) return kDecryptionFailure;

  OwnedString expanded;
  const char *output = payload;
  size_t length = static_cast<size_t>(payloadLength);
  if (c.compression == kCompressionRle) {
    // The codec bounds a stream by its string's length prefix, and the
    // payload lies inside the header-and-payload string: the four bytes in
    // front of it are the name's or the filler's. So the stream goes to a
    // string of its own; the data is freed at once, so the peak stays at
    // the stream and its expansion.
    OwnedString stream(os::NewByteString(payload, static_cast<uint32_t>(payloadLength)));
    if (!stream) return kOutOfMemory;
    data.reset();
    if (RLECompressed(stream.get()) == 0) return kNotCompressed;
    // The stream's own count must lie within the payload it came in.
    const uint32_t count = ReadLittleEndian32(reinterpret_cast<const unsigned char *>(stream.get()) + 4);
    if (count > static_cast<uint64_t>(payloadLength) - 8) return kDecompressionFailed;
    int32_t expandedLength = 0;
    if (RLEUncompress(stream.get(), expanded.ref(), &expandedLength) == 0 || !expanded) return kDecompressionFailed;
    output = expanded.get();
    length = static_cast<size_t>(expandedLength);
  }

  if (progress) Print("\xFE Saving file \"%s\" ...\n", VisibleName(target).c_str());
  if (!targetNamed || !WriteFileBytes(target, output, length, true)) return kWriteFailed;
  *outputLength = length;
  return kOk;
}

// The same result read, deciphered, expanded and written chunk by chunk: the
// image's headers are checked as the codec checks them, then only the
// payload is read.
int DecryptStreaming(const StreamingExports &x, const ContainerPayload &c, const char *password, const char *tableKey,
                     const char *target, bool targetNamed, bool progress, uint64_t *outputLength) {
  unsigned char bitmapHeader[kBitmapDataOffset];
  const size_t headerBytes = std::min<size_t>(sizeof bitmapHeader, static_cast<size_t>(c.recorded));
  if (std::fseek(c.file, c.imageOffset, SEEK_SET) != 0) return kNothingDone;
  const size_t read = ReadFully(c.file, reinterpret_cast<char *>(bitmapHeader), headerBytes);
  if (read == 0) return kNothingDone;
  if (read < headerBytes) return kReadMismatch;
  if (!ImageHoldsItsData(bitmapHeader, c.recorded)) return kDecryptionFailure;
  const uint32_t dataOffset = ReadLittleEndian32(bitmapHeader + 10);
  const int32_t dataLength = static_cast<int32_t>(ReadLittleEndian32(bitmapHeader + 34));
  const long long payloadLength =
      static_cast<long long>(dataLength) - static_cast<long long>(kNameOffset + c.nameLength);
  if (payloadLength <= 0) return kDecryptionFailure;
  PrintDecryptionSteps(target, progress);

  const long long payloadOffset = static_cast<long long>(c.imageOffset) + dataOffset + kNameOffset + c.nameLength;
  if (payloadOffset > LONG_MAX || std::fseek(c.file, static_cast<long>(payloadOffset), SEEK_SET) != 0)
    return kNothingDone;
  Cipher cipher(x.cipherStart(password, tableKey, -1, static_cast<int32_t>(payloadLength)), CipherCloser{&x});
  if (!cipher) return kDecryptionFailure;

  // What is read of the payload: all of it, or for a stream its header and
  // the encoded bytes its count names (the whole-file reader ignores any
  // bytes after them too).
  uint64_t remaining = static_cast<uint64_t>(payloadLength);
  RleStream decoder(nullptr, RleCloser{&x});
  if (c.compression == kCompressionRle) {
    char streamHeader[kStreamHeaderSize];
    if (payloadLength < static_cast<long long>(kStreamHeaderSize)) return kNotCompressed;
    if (ReadFully(c.file, streamHeader, sizeof streamHeader) != sizeof streamHeader) return kReadMismatch;
    x.cipherFeed(cipher.get(), streamHeader, sizeof streamHeader);
    const auto count = static_cast<int32_t>(ReadLittleEndian32(reinterpret_cast<unsigned char *>(streamHeader) + 4));
    if (std::memcmp(streamHeader, kStreamMagic, sizeof kStreamMagic) != 0 || count < 1) return kNotCompressed;
    if (static_cast<uint64_t>(count) > remaining - kStreamHeaderSize) return kDecompressionFailed;
    remaining = static_cast<uint64_t>(count);
    decoder.reset(x.rleDecoderStart());
    if (!decoder) return kOutOfMemory;
  }

  Output output(targetNamed ? os::BeginReplacement(target) : nullptr);
  if (targetNamed && !output) return kWriteFailed;
  bool readMismatch = false, writeFailed = false, expansionFailed = false;
  uint64_t written = 0;
  auto write = [&](const char *bytes, size_t count) {
    written += count;
    if (output && !os::WriteReplacement(output.get(), bytes, count)) {
      writeFailed = true;
      return false;
    }
    return true;
  };
  Chunk expansion;
  if (decoder) {
    expansion.bytes.reset(new (std::nothrow) char[kChunkSize]);
    if (!expansion.bytes) return kOutOfMemory;
    expansion.capacity = kChunkSize;
  }
  // Expands count encoded bytes (none: what the decoder still holds) and
  // writes each full buffer. An expansion past what a container may hold is
  // refused, as the whole-file reader refuses it.
  auto expand = [&](const char *encoded, size_t count) {
    for (;;) {
      int32_t used = 0;
      const int32_t made = x.rleDecoderFeed(decoder.get(), encoded, static_cast<int32_t>(count), &used,
                                            expansion.bytes.get() + expansion.size,
                                            static_cast<int32_t>(expansion.capacity - expansion.size));
      if (made < 0 || written + expansion.size + static_cast<uint64_t>(made) > INT32_MAX) {
        expansionFailed = true;
        return false;
      }
      expansion.size += static_cast<size_t>(made);
      encoded += used;
      count -= static_cast<size_t>(used);
      if (expansion.size == expansion.capacity) {
        if (!write(expansion.bytes.get(), expansion.size)) return false;
        expansion.size = 0;
      } else if (count == 0 && made == 0) {
        return true;
      }
    }
  };

  PipelineStages stages;
  stages.produce = [&](Chunk &chunk, bool *more) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.capacity, remaining));
    chunk.size = ReadFully(c.file, chunk.bytes.get(), want);
    if (chunk.size != want) {
      readMismatch = true;
      return false;
    }
    remaining -= want;
    *more = remaining > 0;
    return true;
  };
  stages.transform = [&](Chunk &chunk) {
    return x.cipherFeed(cipher.get(), chunk.bytes.get(), static_cast<int32_t>(chunk.size)) == -1;
  };
  stages.consume = [&](Chunk &chunk) {
    return decoder ? expand(chunk.bytes.get(), chunk.size) : write(chunk.bytes.get(), chunk.size);
  };
  const bool streamed = RunPipeline(kPipelineSlots, kChunkSize, stages) &&
                        (!decoder || (expand(nullptr, 0) && write(expansion.bytes.get(), expansion.size)));
  if (!streamed) {
    if (expansionFailed) return kDecompressionFailed;
    if (readMismatch) return kReadMismatch;
    if (writeFailed) return kWriteFailed;
    return kOutOfMemory;
  }
  if (!output || !os::CommitReplacement(output.release())) return kWriteFailed;
  *outputLength = written;
  return kOk;
}

}  // namespace

int DecryptFile(const char *inputPath, const char *outputDirectory, const char *password, const char *tableKey,
                bool *confirm, bool *replaceWithoutAsking, uint32_t attributeA, uint32_t attributeB, bool quiet) {
  if (!os::PathExists(inputPath)) return kFileNotFound;
  const int32_t size = InputFileLength(inputPath);
  if (size <= 0) return kNothingDone;
  const bool progress = size > kLargeFileSize && !quiet;

  InputFile file(os::OpenFile(inputPath, "rb"));
  if (!file) return kOpenInputFailed;

  std::unique_ptr<char[]> probe(new (std::nothrow) char[kProbeSize + 1]);
  if (!probe) return kOutOfMemory;
  if (progress) Print("\xFE Analysing file ...\n");
  const size_t got = std::fread(probe.get(), 1, kProbeSize, file.get());
  if (got == 0) return kNothingDone;
  probe[got] = '\0';

  long pictureOffset = 0;
  int32_t pictureCount = 0;
  const bool rtf = FindRtfPicture(probe.get(), got, &pictureOffset, &pictureCount) != 0;
  if (!rtf && !(got >= 2 && (probe[0] == 'B' || probe[0] == 'b') && (probe[1] == 'M' || probe[1] == 'm')))
    return kNotEncrypted;

  const long marker = FindHeaderMarker(probe.get(), got);
  if (marker < 0) return kNothingDone;
  const size_t h = static_cast<size_t>(marker);
  std::string header;
  if (!BytesAt(file.get(), probe.get(), got, h, kFixedHeaderLength, &header)) return kNothingDone;

  const int32_t recorded = DecipherRecordedSize(&header[kRecordedSizeOffset], password);
  const uint8_t compression = static_cast<uint8_t>(header[kCompressionOffset]);
  const uint8_t format = static_cast<uint8_t>(header[kFormatOffset]);
  const size_t nameLength = static_cast<uint8_t>(header[kNameLengthOffset]);

  if (recorded != (rtf ? pictureCount : size)) return kWrongPassword;

  std::string name;
  if (password && *password && nameLength > 0) {
    std::string field;
    if (BytesAt(file.get(), probe.get(), got, h + kNameOffset, nameLength, &field))
      name = NameFromStored(DecipherName(field.data(), nameLength, password));
  }

  std::string outputPath = outputDirectory ? outputDirectory : "";
  if (!EndsInSeparator(outputPath)) outputPath.push_back(os::kPathSeparator);
  bool attachment = false;
  // A format that names no output leaves the path at the directory itself;
  // the file still goes through every check and fails only at the write.
  bool noOutputName = false;
  if (format == kFormatInSituRtf) {
    outputPath += BaseName(inputPath) + "-Decrypted.rtf";
  } else if (format == kFormatAttachment) {
    // The stored name comes from the file: only a plain name is used, so no
    // container can place its output outside the output directory.
    if (!os::IsPlainFileName(name)) return kBadAttachmentName;
    outputPath += name;
    attachment = true;
  } else {
    noOutputName = true;
  }

  // The container may name itself (or another name of itself): replacing it
  // would destroy the only copy of what is being decrypted.
  if (!noOutputName && os::SameFile(outputPath.c_str(), inputPath)) return kWouldReplaceContainer;
  // The name came from the container, not from the user, so no rule that
  // turned the other questions off lets it replace a file unasked. A
  // directory is never offered for overwriting: the write fails on it.
  if (!*replaceWithoutAsking && !noOutputName && os::PathExists(outputPath.c_str()) &&
      !os::IsDirectory(outputPath.c_str())) {
    SetAttribute(kError);
    Print("\xFE Overwrite: \"%s\" ?", VisibleName(outputPath).c_str());
    SetAttribute(attributeA | attributeB);
    int key = AskKey("YNAQ", nullptr, true, false, 0, attributeA, attributeB);
    // Nothing was written, so a declined overwrite is not counted as done.
    if (key == 'N') return kUserCancelled;
    if (key == 27 || key == 'Q') {
      SetAttribute(kError);
      Print("* Cancelled *\n");
      SetAttribute(attributeA | attributeB);
      ExitTool(10);
    }
    if (key == 'A') {
      *confirm = false;
      *replaceWithoutAsking = true;
    }
    if (key != 'A' && key != 'Y') return kNothingDone;
  }

  if (recorded <= 0) return kNothingDone;
  const long imageOffset = rtf ? pictureOffset : 0;
  if (static_cast<long long>(imageOffset) + recorded > size) return kReadMismatch;
  probe.reset();

  const ContainerPayload payload{file.get(), imageOffset, recorded, nameLength, compression};
  const char *target = outputPath.c_str();
  uint64_t outputLength = 0;
  const StreamingExports *exports = Streaming();
  const int code =
      exports ? DecryptStreaming(*exports, payload, password, tableKey, target, !noOutputName, progress, &outputLength)
              : DecryptWholeFile(payload, password, tableKey, target, !noOutputName, progress, &outputLength);
  if (code != kOk) return code;

  if (!quiet) {
    SetAttribute(kSuccess);
    Print("\xFE Successfully wrote%s:\n  \"%s\" (%.2f Mb)\n", attachment ? " attachment" : "",
          VisibleName(outputPath).c_str(), static_cast<double>(outputLength) / 1048576.0);
    SetAttribute(attributeA | attributeB);
  }
  return kOk;
}

}  // namespace pixveil
