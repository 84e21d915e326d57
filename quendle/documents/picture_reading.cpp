// picture_reading.cpp -- rows of colour keys into a container's bits.
#include "documents/picture_reading.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "codecs/bitmap.h"
#include "documents/container_picture.h"
#include "frame/bytestring.h"

namespace documents {
namespace {

// Enough bottom rows to find the header in a picture scaled up to eight
// times, within a bound that keeps a very wide picture's rows small.
constexpr uint32_t kMostBottomRows = 64;
// 2^19 keys is 4 MiB. For example, a picture 20,000 wide keeps min(height, 64, 524,288 / 20,000 =
// 26) bottom rows.
constexpr uint64_t kMostBottomKeys = uint64_t{1} << 19;

// A pixel that is neither of the two colours kept first.
void NoteOtherColour(PictureReading &reading, ColourKey key) {
  // The first two distinct colours fill colours[] in the order they are seen. Later ones go to
  // moreColours, and the count stops rising at kMostCountedColours.
  if (reading.colourCount < 2) {
    reading.colours[reading.colourCount++] = key;
    return;
  }
  if (reading.colourCount >= kMostCountedColours) return;
  try {
    if (reading.moreColours.insert(key).second) ++reading.colourCount;
  } catch (const std::bad_alloc &) {
    reading.colourCount = kMostCountedColours;  // counting stops; the picture fails anyway
  }
}

uint64_t Distance(ColourKey a, ColourKey b) {
  uint64_t sum = 0;
  for (int shift = 16; shift <= 48; shift += 16) {
    // Shifts 16, 32 and 48 take blue, green and red; alpha in the low 16 bits is left out. Each
    // squared difference is at most 65535², so the sum of three fits in 64 bits.
    const int64_t d = static_cast<int64_t>((a >> shift) & 0xFFFF) - static_cast<int64_t>((b >> shift) & 0xFFFF);
    sum += static_cast<uint64_t>(d * d);
  }
  return sum;
}

}  // namespace

int32_t PaletteColour(ColourKey key) {
  // Each sample's high byte is taken. For example, ColourKey8(0x12, 0x34, 0x56) gives 0x00563412.
  const auto red = static_cast<uint32_t>(key >> 56) & 255;
  const auto green = static_cast<uint32_t>(key >> 40) & 255;
  const auto blue = static_cast<uint32_t>(key >> 24) & 255;
  return static_cast<int32_t>(red | green << 8 | blue << 16);
}

bool ReadingStart(PictureReading &reading, uint32_t width, uint32_t height) {
  // Assigning a fresh reading first drops any earlier image, colours and rows.
  reading = PictureReading{};
  reading.width = width;
  reading.height = height;
  const uint64_t rowsByKeys = std::max<uint64_t>(1, kMostBottomKeys / width);
  reading.bottomRowCount = static_cast<uint32_t>(std::min<uint64_t>({height, kMostBottomRows, rowsByKeys}));
  try {
    reading.bottomRows.assign(uint64_t{reading.bottomRowCount} * width, 0);
  } catch (const std::bad_alloc &) {
    return false;
  }
  uint32_t least = 0, most = 0;
  if (ContainerDataRange(width, height, &least, &most)) {
    // The bits are zeroed, so rows that never arrive stay all colours[0].
    const uint64_t bytes = uint64_t{height} * width / 8 + codecs::kBMPPixelOffset;
    reading.image.reset(frame::NewBinaryString(nullptr, static_cast<uint32_t>(bytes)));
    if (!reading.image) return false;
    std::memset(reading.image.get(), 0, static_cast<size_t>(bytes));
  }
  return true;
}

void ReadingRow(PictureReading &reading, uint32_t rowFromBottom, const ColourKey *pixels) {
  const uint32_t width = reading.width;
  if (rowFromBottom >= reading.height) return;
  if (rowFromBottom < reading.bottomRowCount) {
    std::copy(pixels, pixels + width, reading.bottomRows.begin() + uint64_t{rowFromBottom} * width);
  }
  unsigned char *bits = nullptr;
  // Rows are stored bottom-up, width / 8 bytes each, after the headers.
  if (reading.image) {
    bits = reinterpret_cast<unsigned char *>(reading.image.get()) + codecs::kBMPPixelOffset +
           uint64_t{rowFromBottom} * (width / 8);
  }
  // The two colours in locals: the loop runs once a pixel over pictures of
  // a hundred million pixels, and only a colour not seen before leaves it.
  ColourKey first = reading.colours[0], second = reading.colours[1];
  unsigned haveFirst = reading.colourCount >= 1, haveSecond = reading.colourCount >= 2;
  unsigned byte = 0;
  for (uint32_t x = 0; x < width; ++x) {
    const ColourKey key = pixels[x];
    unsigned bit = haveSecond & static_cast<unsigned>(key == second);
    // A pixel matching neither known colour is noted. The locals are then reloaded, so a pixel
    // that has just become colours[0] or colours[1] still gets the right bit. A third colour gets
    // 0.
    if ((bit | (haveFirst & static_cast<unsigned>(key == first))) == 0) {
      NoteOtherColour(reading, key);
      first = reading.colours[0];
      second = reading.colours[1];
      haveFirst = 1;
      haveSecond = reading.colourCount >= 2;
      bit = haveSecond & static_cast<unsigned>(key == second);
    }
    byte = byte << 1 | bit;
    // Bits go in high bit first and are stored every eighth pixel. Pixels past the last multiple
    // of 8 are never written.
    if ((x & 7) == 7) {
      if (bits) bits[x / 8] = static_cast<unsigned char>(byte);
      byte = 0;
    }
  }
}

void FarthestColours(const PictureReading &reading, ColourKey *first, ColourKey *second) {
  // The candidates are moreColours plus the colours[] entries actually filled.
  std::vector<ColourKey> all(reading.moreColours.begin(), reading.moreColours.end());
  all.insert(all.end(), reading.colours, reading.colours + std::min<uint32_t>(reading.colourCount, 2));
  auto farthestFrom = [&all](ColourKey from) {
    ColourKey best = from;
    uint64_t most = 0;
    for (ColourKey key : all) {
      const uint64_t d = Distance(key, from);
      if (d > most) {
        most = d;
        best = key;
      }
    }
    return best;
  };
  *second = farthestFrom(reading.colours[0]);
  *first = farthestFrom(*second);
}

bool BottomBit(const PictureReading &reading, const ColourKey *mainColours, uint32_t rowFromBottom, uint32_t column) {
  const ColourKey key = reading.bottomRows[uint64_t{rowFromBottom} * reading.width + column];
  // With two colours or fewer the answer is exact: only colours[1] is 1, and a one-colour picture
  // gives 0 everywhere. Otherwise a pixel equally near both main colours gives 0.
  if (reading.colourCount <= 2) return reading.colourCount == 2 && key == reading.colours[1];
  return Distance(key, mainColours[1]) < Distance(key, mainColours[0]);
}

}  // namespace documents
