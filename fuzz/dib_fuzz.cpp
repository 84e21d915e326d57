// Fuzzes the BMP and DIB readers with arbitrary bitmaps: they stay inside
// the bytes and report a picture only with a sane size. Any input stored by
// StringToBMP, bottom-up as written, top-down, and at 24 bits a pixel, must
// come back as exactly its bits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "codecs/bitmap.h"
#include "common/little_endian.h"
#include "documents/container_picture.h"
#include "documents/dib_reader.h"
#include "fuzz_check.h"

namespace {

using documents::PictureReading;
using documents::ReadStatus;

void RequireSane(ReadStatus status, const PictureReading &reading) {
  if (status != ReadStatus::kRead) return;
  FUZZ_REQUIRE(reading.width >= 1 && reading.width <= documents::kMostPictureWidth && reading.height >= 1);
  FUZZ_REQUIRE(reading.colourCount >= 1 && reading.colourCount <= documents::kMostCountedColours);
  uint32_t least = 0, most = 0;
  FUZZ_REQUIRE(static_cast<bool>(reading.image) ==
               documents::ContainerDataRange(reading.width, reading.height, &least, &most));
}

// The image's rows as the reader must give them back: bit 0 for the first
// pixel read, the left of the first row stored (the bottom one unless the
// rows are stored top-down).
void RequireBits(const std::string &image, const PictureReading &reading, bool topDown) {
  const auto *pixels = reinterpret_cast<const unsigned char *>(image.data()) + codecs::kBMPPixelOffset;
  const size_t count = image.size() - codecs::kBMPPixelOffset;
  const size_t firstRead = topDown ? count - reading.width / 8 : 0;
  const bool firstOn = (pixels[firstRead] & 0x80) != 0;
  FUZZ_REQUIRE(reading.image);
  const auto *got = reinterpret_cast<const unsigned char *>(reading.image.get()) + codecs::kBMPPixelOffset;
  for (size_t k = 0; k < count; ++k) FUZZ_REQUIRE(got[k] == static_cast<unsigned char>(firstOn ? ~pixels[k] : pixels[k]));
}

std::unique_ptr<unsigned char[]> Copy(const std::string &bytes) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

void RequireRoundTrip(const uint8_t *data, size_t size) {
  if (size == 0) return;
  const auto n = static_cast<uint32_t>(size);
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(n);
  std::string image(static_cast<size_t>(g.fileBytes), '\0');
  codecs::BMPWrite(reinterpret_cast<const char *>(data), n, 0x0000FF, 0x00FF00, &image[0]);
  const size_t rowBytes = g.width / 8;

  PictureReading reading;
  uint32_t recorded = 0;
  FUZZ_REQUIRE(documents::ReadBmpFile(Copy(image).get(), image.size(), &reading, &recorded) == ReadStatus::kRead);
  FUZZ_REQUIRE(recorded == n);
  RequireBits(image, reading, false);

  // The same rows stored top-down, with a negative height.
  std::string topDown = image;
  for (uint32_t y = 0; y < g.height; ++y) {
    std::memcpy(&topDown[codecs::kBMPPixelOffset + y * rowBytes],
                &image[codecs::kBMPPixelOffset + (g.height - 1 - y) * rowBytes], rowBytes);
  }
  common::WriteLittleEndian32(&topDown[22], static_cast<uint32_t>(-static_cast<int32_t>(g.height)));
  FUZZ_REQUIRE(documents::ReadBmpFile(Copy(topDown).get(), topDown.size(), &reading, &recorded) == ReadStatus::kRead);
  RequireBits(image, reading, true);

  // As a bare DIB of 24 bits a pixel: no colour table, rows padded to 32 bits.
  const size_t wideRow = (size_t{g.width} * 3 + 3) / 4 * 4;
  std::string dib(40 + wideRow * g.height, '\0');
  std::memcpy(&dib[0], &image[14], 40);
  common::WriteLittleEndian16(&dib[14], 24);
  common::WriteLittleEndian32(&dib[20], 0);
  for (uint32_t y = 0; y < g.height; ++y) {
    for (uint32_t x = 0; x < g.width; ++x) {
      const bool on = (image[codecs::kBMPPixelOffset + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
      std::memcpy(&dib[40 + y * wideRow + 3 * x], on ? "\x01\x02\x03" : "\xFA\xFB\xFC", 3);
    }
  }
  FUZZ_REQUIRE(documents::ReadDib(Copy(dib).get(), dib.size(), &reading, &recorded) == ReadStatus::kRead);
  FUZZ_REQUIRE(recorded == 0);
  RequireBits(image, reading, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  PictureReading reading;
  uint32_t recorded = 0;
  RequireSane(documents::ReadBmpFile(data, size, &reading, &recorded), reading);
  RequireSane(documents::ReadDib(data, size, &reading, &recorded), reading);
  RequireRoundTrip(data, size);
  return 0;
}
