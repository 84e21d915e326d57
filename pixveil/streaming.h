// streaming.h -- the library's chunked exports, through which containers are
// written and read in pieces, in constant memory, and the owners that release
// what a streamed pipeline opens on every return path.
#ifndef PIXVEIL_STREAMING_H
#define PIXVEIL_STREAMING_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "quendle.h"

struct QuendleRle;

namespace pixveil {

// The library's chunked exports. A library older than them lacks some, and
// the tool then holds whole files in memory as it always did.
struct StreamingExports {
  QuendleCipher *(QCALL *cipherStart)(const char *password, const char *secondKey, int16_t mode, int32_t length);
  int16_t(QCALL *cipherFeed)(QuendleCipher *cipher, char *data, int32_t count);
  int16_t(QCALL *cipherEnd)(QuendleCipher *cipher);
  QuendleRle *(QCALL *rleEncoderStart)();
  int32_t(QCALL *rleEncoderFeed)(QuendleRle *encoder, const char *input, int32_t count, char *output, int16_t last);
  QuendleRle *(QCALL *rleDecoderStart)();
  int32_t(QCALL *rleDecoderFeed)(QuendleRle *decoder, const char *input, int32_t count, int32_t *used, char *output,
                                 int32_t capacity);
  int16_t(QCALL *rleStreamEnd)(QuendleRle *stream);
  int32_t(QCALL *bmpHeader)(int32_t length, int32_t foreground, int32_t background, char *header);
};

// The exports when the loaded library has all of them, else null. Setting
// PIXVEIL_WHOLE_FILE in the environment also gives null: the tests use it to
// hold both ways of working to the same bytes.
const StreamingExports *Streaming();

// Bytes read from a file at a time, and so the size of most chunks; a few
// chunks in flight keep the memory small whatever the file's size.
constexpr size_t kChunkSize = 1 << 19;
constexpr size_t kPipelineSlots = 4;

// The RLE stream's own header, enciphered with the payload in front of the
// encoded bytes: the magic, then the encoded count.
constexpr size_t kStreamHeaderSize = 8;
constexpr char kStreamMagic[4] = {0x52, 0x5A, 0x01, 0x00};

// Owners that release what the pipelines open on every return path.
struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

struct RleCloser {
  const StreamingExports *exports;
  void operator()(QuendleRle *stream) const { exports->rleStreamEnd(stream); }
};
using RleStream = std::unique_ptr<QuendleRle, RleCloser>;

struct CipherCloser {
  const StreamingExports *exports;
  void operator()(QuendleCipher *cipher) const { exports->cipherEnd(cipher); }
};
using Cipher = std::unique_ptr<QuendleCipher, CipherCloser>;

// The payload cipher (container.h) over a payload of length bytes, fed in
// pieces; null when the library refuses it.
Cipher StartPayloadCipher(const StreamingExports &x, const char *password, uint32_t length);

// Reads exactly count bytes unless the file ends first; the number read.
size_t ReadFully(std::FILE *file, char *into, size_t count);

}  // namespace pixveil

#endif
