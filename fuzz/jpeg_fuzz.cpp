// Fuzzes the JPEG header walk with arbitrary bytes: it must stay inside the
// source, end, and give the same answer however the source hands out its bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "files/jpegheader.h"
#include "fuzz_check.h"

namespace {

struct Source {
  const uint8_t *data;
  size_t size;
  size_t at;
  uint32_t piece;
};

int64_t ReadPiece(void *raw, uint8_t *buf, uint32_t len) {
  Source *source = static_cast<Source *>(raw);
  size_t take = source->size - source->at;
  if (take > len) take = len;
  if (take > source->piece) take = source->piece;
  std::memcpy(buf, source->data + source->at, take);
  source->at += take;
  return static_cast<int64_t>(take);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  Source whole{data, size, 0, 1u << 20};
  uint16_t width = 0, height = 0;
  int16_t result = files::ReadJpegHeader(ReadPiece, &whole, &width, &height);
  FUZZ_REQUIRE(result == 0 || result == -1);
  // A JPEG answer has both dimensions or neither.
  if (result == -1) FUZZ_REQUIRE((width == 0) == (height == 0));
  FUZZ_REQUIRE(result == 0 || size >= files::kJpegHeadLength);

  for (uint32_t piece : {1u, 7u}) {
    Source cut{data, size, 0, piece};
    uint16_t w = 0, h = 0;
    FUZZ_REQUIRE(files::ReadJpegHeader(ReadPiece, &cut, &w, &h) == result);
    FUZZ_REQUIRE(w == width && h == height);
  }
  return 0;
}
