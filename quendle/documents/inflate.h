// inflate.h -- deflate streams expanded through zlib, for the ZIP and PNG
// readers: ZIP members hold raw deflate data, PNG image data a zlib stream.
// The expansion is bounded by the space the caller gives, never by a size
// the stream claims.
#ifndef QUENDLE_DOCUMENTS_INFLATE_H
#define QUENDLE_DOCUMENTS_INFLATE_H

#include <cstddef>
#include <cstdint>
#include <memory>

namespace documents {

enum class DeflateWrapping { kRaw, kZlib };

// The most a deflate stream can expand: about 1032 bytes out for each byte
// in. A size claimed beyond this bound for the bytes at hand is a lie.
constexpr uint64_t kMostInflatedPerByte = 1032;
uint64_t MostInflated(uint64_t compressedBytes);

struct Inflater;
struct InflaterEnd {
  void operator()(Inflater *inflater) const;
};
using InflaterHandle = std::unique_ptr<Inflater, InflaterEnd>;

// A new stream; null when zlib has no memory.
InflaterHandle StartInflater(DeflateWrapping wrapping);

enum class InflateStep {
  kMore,     // all input taken or the output is full; the stream goes on
  kEnd,      // the stream ended; *used says where in the input
  kDamaged,  // not a valid stream
};

// Expands input[0..count) into output[0..capacity). *used and *made say how
// many bytes were taken and written; call again with the rest of the input
// once the output has been emptied.
InflateStep Inflate(Inflater &inflater, const unsigned char *input, size_t count, size_t *used,
                    unsigned char *output, size_t capacity, size_t *made);

// Expands a whole stream that must give exactly `expected` bytes into
// output, and must end within the input. false otherwise (the output's
// content is then unspecified).
bool InflateExactly(DeflateWrapping wrapping, const unsigned char *input, size_t count, unsigned char *output,
                    size_t expected);

// CRC-32 as ZIP and PNG use it.
uint32_t Crc32(uint32_t crc, const unsigned char *bytes, size_t count);

}  // namespace documents

#endif
