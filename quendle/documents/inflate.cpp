// inflate.cpp -- deflate streams expanded through zlib.
#include "documents/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace documents {

// Inflater wraps zlib's stream so the header can name the type without including zlib. InflaterEnd
// releases the stream with inflateEnd before freeing it.
struct Inflater {
  z_stream stream;
};

namespace {

// zlib counts in 32-bit units; larger spans go through in pieces.
constexpr size_t kMostPerCall = size_t{1} << 30;

}  // namespace

// One is added so that empty input still has a bound. For example, 10 compressed bytes allow at
// most 11 × 1032 = 11,352 bytes out.
uint64_t MostInflated(uint64_t compressedBytes) { return (compressedBytes + 1) * kMostInflatedPerByte; }

void InflaterEnd::operator()(Inflater *inflater) const {
  inflateEnd(&inflater->stream);
  delete inflater;
}

InflaterHandle StartInflater(DeflateWrapping wrapping) {
  // The value-initialised stream has null zalloc, zfree and opaque, so zlib uses its default
  // allocator.
  auto *inflater = new (std::nothrow) Inflater{};
  if (!inflater) return nullptr;
  // Negative window bits: raw deflate data without the zlib header and check.
  const int windowBits = wrapping == DeflateWrapping::kRaw ? -MAX_WBITS : MAX_WBITS;
  if (inflateInit2(&inflater->stream, windowBits) != Z_OK) {
    delete inflater;
    return nullptr;
  }
  return InflaterHandle(inflater);
}

InflateStep Inflate(Inflater &inflater, const unsigned char *input, size_t count, size_t *used,
                    unsigned char *output, size_t capacity, size_t *made) {
  z_stream &z = inflater.stream;
  *used = 0;
  *made = 0;
  // avail_in and avail_out are uInt, so each pass gives zlib at most 2^30 bytes each way. The loop
  // repeats while zlib reports Z_OK and there is still input, or the output piece filled up.
  for (;;) {
    const size_t in = std::min(count - *used, kMostPerCall);
    const size_t out = std::min(capacity - *made, kMostPerCall);
    // The caller's whole capacity is written (*made == capacity). This is reported as kMore even
    // if the stream would end with no further output.
    if (out == 0) return InflateStep::kMore;
    z.next_in = const_cast<unsigned char *>(input + *used);
    z.avail_in = static_cast<uInt>(in);
    z.next_out = output + *made;
    z.avail_out = static_cast<uInt>(out);
    const int status = inflate(&z, Z_NO_FLUSH);
    *used += in - z.avail_in;
    *made += out - z.avail_out;
    if (status == Z_STREAM_END) return InflateStep::kEnd;
    if (status == Z_BUF_ERROR) return InflateStep::kMore;  // no progress possible: needs input or room
    if (status != Z_OK) return InflateStep::kDamaged;
    // The input is exhausted and room is left over, so zlib needs more input. When avail_out is 0,
    // the loop goes round again so that pending output or the next 2^30 piece is taken.
    if (*used == count && z.avail_out != 0) return InflateStep::kMore;
  }
}

bool InflateExactly(DeflateWrapping wrapping, const unsigned char *input, size_t count, unsigned char *output,
                    size_t expected) {
  InflaterHandle inflater = StartInflater(wrapping);
  if (!inflater) return false;
  size_t used = 0, made = 0;
  InflateStep step = Inflate(*inflater, input, count, &used, output, expected, &made);
  // A stream that fills the output exactly usually comes back as kMore, because the loop stops on
  // a full buffer before zlib sees the end.
  if (step == InflateStep::kMore && made == expected) {
    // The output is full: the stream must end here without another byte.
    unsigned char spare;
    size_t moreUsed = 0, moreMade = 0;
    // The probe gives zlib one byte of room. For example, with expected 100 and a stream that ends
    // right after 100 bytes, the probe returns kEnd with moreMade 0, so the call succeeds. If it
    // returns kMore because input ran out, the result is false.
    step = Inflate(*inflater, input + used, count - used, &moreUsed, &spare, 1, &moreMade);
    if (moreMade != 0) return false;
  }
  return step == InflateStep::kEnd && made == expected;
}

uint32_t Crc32(uint32_t crc, const unsigned char *bytes, size_t count) {
  while (count) {
    // Chaining crc32 over pieces gives the same value as one call over the whole span. Callers
    // start with crc 0.
    const size_t piece = std::min(count, kMostPerCall);
    crc = static_cast<uint32_t>(crc32(crc, bytes, static_cast<uInt>(piece)));
    bytes += piece;
    count -= piece;
  }
  return crc;
}

}  // namespace documents
