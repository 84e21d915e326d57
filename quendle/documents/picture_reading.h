// picture_reading.h -- a decoded picture taken in row by row as a
// container's bits. Every reader (PNG, BMP, the bitmap in a metafile) hands
// its rows here as colour keys; this keeps what telling the container from
// a changed picture needs: the bits themselves (one per pixel, for the two
// colours seen first) when the picture has a container's size, the colours
// it holds, and its bottom rows, where the container's header lies.
#ifndef QUENDLE_DOCUMENTS_PICTURE_READING_H
#define QUENDLE_DOCUMENTS_PICTURE_READING_H

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/automation.h"
#include "quendle.h"

namespace documents {

struct ByteStringFree {
  void operator()(char *handle) const { platform::FreeString(handle); }
};
using OwnedByteString = std::unique_ptr<char, ByteStringFree>;

// A pixel's colour: red, green, blue and alpha, 16 bits each, so that the
// samples of every format keep their exact values.
using ColourKey = uint64_t;

constexpr ColourKey MakeColourKey(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha) {
  return ColourKey{red} << 48 | ColourKey{green} << 32 | ColourKey{blue} << 16 | alpha;
}
// An opaque colour of 8-bit samples.
constexpr ColourKey ColourKey8(uint8_t red, uint8_t green, uint8_t blue) {
  return MakeColourKey(static_cast<uint16_t>(red * 257), static_cast<uint16_t>(green * 257),
                       static_cast<uint16_t>(blue * 257), 0xFFFF);
}
// The colour as a bitmap palette takes it: 0x00BBGGRR, 8 bits a sample.
int32_t PaletteColour(ColourKey key);

// The widest picture the readers take: a container is at most about 46,000
// pixels wide, and one row of colour keys stays at 8 MiB.
constexpr uint32_t kMostPictureWidth = 1u << 20;

// Colours are counted up to this many; a count of it means "this many or more".
constexpr uint32_t kMostCountedColours = 256;

struct PictureReading {
  uint32_t width = 0;
  uint32_t height = 0;
  // When width x height is a container's size: the bitmap being made, 62
  // bytes for its headers (written once the data length is known), then the
  // rows bottom-up, width / 8 bytes each, bit 0 for colours[0] and 1 for
  // colours[1]. Null otherwise.
  OwnedByteString image;
  ColourKey colours[2] = {0, 0};
  uint32_t colourCount = 0;  // distinct colours seen, up to kMostCountedColours
  std::unordered_set<ColourKey> moreColours;
  // The bottom rows' pixels, bottom row first, width keys each.
  std::vector<ColourKey> bottomRows;
  uint32_t bottomRowCount = 0;
};

// Prepares a reading for a picture of width x height pixels (both at least
// 1). false when memory runs out. The caller has made sure the picture's
// pixels really exist in its bytes, so the bits kept are bounded by them.
bool ReadingStart(PictureReading &reading, uint32_t width, uint32_t height);

// Takes one row of width pixels, counted from the bottom; rows may come in
// either order.
void ReadingRow(PictureReading &reading, uint32_t rowFromBottom, const ColourKey *pixels);

// The two colours farthest apart. A two-colour picture that was resampled
// or smoothed holds blends of its two colours, which lie between them; so
// these are the two colours it had.
void FarthestColours(const PictureReading &reading, ColourKey *first, ColourKey *second);

// The bit a bottom-row pixel stands for: exact while the picture holds two
// colours, else whether its colour is nearer the second of the two main
// colours than the first (as FarthestColours gives them).
bool BottomBit(const PictureReading &reading, const ColourKey *mainColours, uint32_t rowFromBottom, uint32_t column);

}  // namespace documents

#endif
