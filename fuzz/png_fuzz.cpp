// Fuzzes the PNG reader with arbitrary files: it stays inside the bytes,
// reports a picture only with the header's size, keeps bits only for a
// container's size and counts at most 256 colours. The input as the pixel
// data of a container-sized two-colour PNG (four colour types, a filter
// per row chosen by the input) must come back as exactly its bits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "codecs/bitmap.h"
#include "documents/container_picture.h"
#include "documents/png_reader.h"
#include "fuzz_check.h"
#include "picture_writers.h"

namespace {

using documents::PictureReading;
using documents::ReadStatus;

// One row of the picture as the colour type stores it, from its bits.
std::string StoredRow(const unsigned char *bits, uint32_t width, int kind) {
  std::string row;
  for (uint32_t x = 0; x < width; ++x) {
    const bool on = (bits[x / 8] >> (7 - x % 8)) & 1;
    switch (kind) {
      case 0:  // palette or grey, 1 bit: the bits themselves
        if (x % 8 == 0) row.push_back(static_cast<char>(bits[x / 8]));
        break;
      case 1:  // grey, 8 bits
        row.push_back(on ? '\x30' : '\xE0');
        break;
      default:  // RGB, 16 bits a sample
        row += on ? std::string("\x12\x34\x00\x00\xAB\xCD", 6) : std::string("\xFF\xFF\x80\x01\x00\x02", 6);
        break;
    }
  }
  return row;
}

void RequireRoundTrip(const uint8_t *data, size_t size) {
  if (size < 2) return;
  const int kind = data[0] % 4;
  const uint8_t filters = data[1];
  const auto n = static_cast<uint32_t>(size - 2);
  if (n == 0) return;
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(n);
  std::string pixels(reinterpret_cast<const char *>(data + 2), n);
  pixels.resize(static_cast<size_t>(g.imageBytes), '\0');
  const size_t rowBytes = g.width / 8;
  const uint8_t depth = kind <= 1 ? (kind == 0 || data[0] % 8 < 4 ? 1 : 8) : 16;
  const uint8_t colourType = kind == 0 ? 3 : kind == 1 ? 0 : 2;
  const size_t bytesPerPixel = colourType == 2 ? 6 : 1;
  std::string filtered, previous;
  for (uint32_t y = 0; y < g.height; ++y) {
    // PNG rows run top-down, the bitmap's bottom-up.
    const auto *bits = reinterpret_cast<const unsigned char *>(pixels.data()) + (g.height - 1 - y) * rowBytes;
    const std::string row = StoredRow(bits, g.width, depth == 1 ? 0 : colourType == 0 ? 1 : 2);
    if (previous.empty()) previous.assign(row.size(), '\0');
    filtered += fuzz::FilterRow(static_cast<uint8_t>((filters + y) % 5), row, previous, bytesPerPixel);
    previous = row;
  }
  const std::string palette = colourType == 3 ? std::string("\x10\x20\x30\xF0\xE0\xD0", 6) : std::string();
  const std::string png = fuzz::WritePng(g.width, g.height, depth, colourType, palette, filtered);
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[png.size()]);
  std::memcpy(bytes.get(), png.data(), png.size());
  PictureReading reading;
  FUZZ_REQUIRE(documents::ReadPng(bytes.get(), png.size(), &reading) == ReadStatus::kRead);
  FUZZ_REQUIRE(reading.width == g.width && reading.height == g.height && reading.image);
  // Bit 0 is the colour of the first pixel read: the top row's left.
  const bool firstOn = (pixels[(g.height - 1) * rowBytes] & 0x80) != 0;
  const auto *got = reinterpret_cast<const unsigned char *>(reading.image.get()) + codecs::kBMPPixelOffset;
  for (size_t k = 0; k < pixels.size(); ++k) {
    FUZZ_REQUIRE(got[k] == static_cast<unsigned char>(firstOn ? ~pixels[k] : pixels[k]));
  }
  FUZZ_REQUIRE(reading.colourCount <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  PictureReading reading;
  const ReadStatus status = documents::ReadPng(data, size, &reading);
  if (status == ReadStatus::kRead) {
    FUZZ_REQUIRE(reading.width >= 1 && reading.height >= 1 && reading.width <= documents::kMostPictureWidth);
    // IHDR is the first chunk: width and height sit at bytes 16 to 23.
    FUZZ_REQUIRE(reading.width == (uint32_t{data[16]} << 24 | uint32_t{data[17]} << 16 | uint32_t{data[18]} << 8 | data[19]));
    FUZZ_REQUIRE(reading.colourCount >= 1 && reading.colourCount <= documents::kMostCountedColours);
    uint32_t least = 0, most = 0;
    FUZZ_REQUIRE(static_cast<bool>(reading.image) ==
                 documents::ContainerDataRange(reading.width, reading.height, &least, &most));
  }
  RequireRoundTrip(data, size);
  return 0;
}
