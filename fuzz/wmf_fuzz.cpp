// Fuzzes the metafile record walk with arbitrary metafiles: every bitmap it
// finds lies inside the bytes, and reading each stays inside it. Any input
// stored by StringToBMP and drawn by one META_STRETCHDIB record is found and
// read back as exactly its bits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codecs/bitmap.h"
#include "documents/dib_reader.h"
#include "documents/wmf_bitmaps.h"
#include "fuzz_check.h"
#include "picture_writers.h"

namespace {

using documents::ByteSpan;
using documents::PictureReading;
using documents::ReadStatus;

// Builds a bitmap of the input with BMPWrite, wraps its DIB in a metafile of a header, one
// META_STRETCHDIB record and META_EOF, then requires the walk to find exactly that DIB and ReadDib
// to give back its bits. Empty input is skipped.
void RequireRoundTrip(const uint8_t *data, size_t size) {
  if (size == 0) return;
  const auto n = static_cast<uint32_t>(size);
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(n);
  std::string image(static_cast<size_t>(g.fileBytes), '\0');
  codecs::BMPWrite(reinterpret_cast<const char *>(data), n, 0x000000, 0xFFFFFF, &image[0]);
  // The first 14 bytes are the file header.
  const std::string dib = image.substr(14);  // without the file header
  std::string wmf;
  fuzz::PutLittle(wmf, 1, 2);  // META_HEADER: in memory, 9 words, version 3
  fuzz::PutLittle(wmf, 9, 2);
  fuzz::PutLittle(wmf, 0x0300, 2);
  fuzz::PutLittle(wmf, 0, 4);
  fuzz::PutLittle(wmf, 0, 2);
  fuzz::PutLittle(wmf, 0, 4);
  fuzz::PutLittle(wmf, 0, 2);
  // 28 bytes precede the DIB: a 4-byte size, a 2-byte function and 22 zero parameter bytes. An odd
  // DIB gets one pad byte, so a 101-byte DIB gives 28 + 101 + 1 = 130 bytes.
  const size_t recordBytes = 28 + dib.size() + (dib.size() % 2);
  // The size is counted in 16-bit words, so 130 bytes are stored as 65.
  fuzz::PutLittle(wmf, static_cast<uint32_t>(recordBytes / 2), 4);
  fuzz::PutLittle(wmf, 0x0F43, 2);
  wmf += std::string(22, '\0');
  wmf += dib;
  // 18 is the header's byte count, so this adds the pad byte, if any, after the DIB.
  wmf.resize(18 + recordBytes, '\0');
  fuzz::PutLittle(wmf, 3, 4);  // META_EOF
  fuzz::PutLittle(wmf, 0, 2);
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[wmf.size()]);
  std::memcpy(bytes.get(), wmf.data(), wmf.size());
  std::vector<ByteSpan> bitmaps;
  FUZZ_REQUIRE(documents::MetafileBitmaps(bytes.get(), wmf.size(), &bitmaps) == ReadStatus::kRead);
  // The DIB starts after the 18 header bytes and the record's 28 leading bytes.
  FUZZ_REQUIRE(bitmaps.size() == 1 && bitmaps[0].offset == 18 + 28);
  PictureReading reading;
  uint32_t recorded = 0;
  FUZZ_REQUIRE(documents::ReadDib(bytes.get() + bitmaps[0].offset, bitmaps[0].length, &reading, &recorded) ==
               ReadStatus::kRead);
  FUZZ_REQUIRE(reading.width == g.width && reading.height == g.height && reading.image);
  const auto *pixels = reinterpret_cast<const unsigned char *>(image.data()) + codecs::kBMPPixelOffset;
  // Every read byte must be the inverse of the written one when the first pixel byte's top bit is
  // set, and equal to it otherwise.
  const bool firstOn = (pixels[0] & 0x80) != 0;
  const auto *got = reinterpret_cast<const unsigned char *>(reading.image.get()) + codecs::kBMPPixelOffset;
  for (size_t k = 0; k < g.imageBytes; ++k) FUZZ_REQUIRE(got[k] == static_cast<unsigned char>(firstOn ? ~pixels[k] : pixels[k]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<ByteSpan> bitmaps;
  const ReadStatus status = documents::MetafileBitmaps(data, size, &bitmaps);
  // Only kNotFormat must leave the list empty; other failures may still report bitmaps.
  if (status != ReadStatus::kRead) FUZZ_REQUIRE(status != ReadStatus::kNotFormat || bitmaps.empty());
  for (const ByteSpan &span : bitmaps) {
    // The length is tested against size - offset once offset <= size holds, so the sum cannot
    // overflow.
    FUZZ_REQUIRE(span.offset <= size && span.length <= size - span.offset && span.length > 0);
    PictureReading reading;
    uint32_t recorded = 0;
    // The status is not checked; only the read's bounds matter here.
    documents::ReadDib(data + span.offset, span.length, &reading, &recorded);
  }
  RequireRoundTrip(data, size);
  return 0;
}
