// Container pictures: which data lengths a bitmap size holds (from the stored
// format's geometry, see gen_reader_cases.py); a container's own bitmap told
// from others; and a picture made from a container's bitmap in each way a
// program may store or change it, given back or told apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "codecs/bitmap.h"
#include "common/little_endian.h"
#include "documents/container_picture.h"
#include "documents_support.h"
#include "quendle.h"
#include "reader_cases.h"
#include "support/bytestring_support.h"

namespace {

using documents::ColourKey;
using documents::ContainerFromReading;
using documents::LengthKey;
using documents::Outcome;
using documents::PictureReading;
using documents::RecoveredBitmap;

constexpr ColourKey kBackground = documents::ColourKey8(0xF0, 0xE0, 0xC0);
constexpr ColourKey kForeground = documents::ColourKey8(0x1F, 0x3F, 0x7F);
constexpr char kTableKey[] = "580764105573";

TEST(ContainerDataRange, GivesTheLengthsOfEachSize) {
  for (const auto &c : documents_test::kRangeCases) {
    uint32_t least = 0, most = 0;
    const bool found = documents::ContainerDataRange(c.width, c.height, &least, &most);
    EXPECT_EQ(found, c.least != 0) << c.width << " x " << c.height;
    if (found) {
      EXPECT_EQ(least, c.least) << c.width << " x " << c.height;
      EXPECT_EQ(most, c.most) << c.width << " x " << c.height;
    }
  }
}

// A container's bitmap of this data, as StringToBMP makes it.
std::string Bitmap(const std::string &data) {
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(static_cast<uint32_t>(data.size()));
  std::string image(static_cast<size_t>(g.fileBytes), '\0');
  codecs::BMPWrite(data.data(), static_cast<uint32_t>(data.size()), documents::PaletteColour(kForeground),
                   documents::PaletteColour(kBackground), &image[0]);
  return image;
}

// Data behind the marker: count bytes of a pattern that never ends in zero.
std::string Data(size_t count) {
  std::string data = documents::kContainerMarker;
  for (size_t k = 0; data.size() < count; ++k) data += static_cast<char>(k * 37 % 251 + 1);
  return data;
}

TEST(IsContainerBitmap, KnowsTheBitmapAsTheEncryptingSideWritesIt) {
  const std::string image = Bitmap(Data(1000));
  struct Case {
    const char *name;
    std::string bytes;
    bool expected;
  };
  std::string noMarker = image;
  noMarker[62] = 'x';
  std::string otherFileSize = image;
  documents_test::Put32(otherFileSize, 2, static_cast<uint32_t>(image.size()));
  std::string otherPalette = image;
  otherPalette[54] = 1;
  const Case cases[] = {
      {"as written", image, true},
      {"with bytes after it", image + "trailing", true},
      {"another palette", otherPalette, true},
      {"cut short", image.substr(0, image.size() - 1), false},
      {"no marker", noMarker, false},
      {"the file size in bfSize", otherFileSize, false},
      {"the headers alone", image.substr(0, 62), false},
  };
  for (const Case &c : cases) {
    const documents_test::ExactBytes bytes(c.bytes);
    uint32_t imageLength = 0;
    EXPECT_EQ(documents::IsContainerBitmap(bytes.data(), bytes.size(), &imageLength), c.expected) << c.name;
    if (c.expected) {
      EXPECT_EQ(imageLength, image.size()) << c.name;
    }
  }
}

// How a picture is made from a container's bitmap: stretched by whole
// numbers, cut at the right and the top, its rows given top-down (as a PNG
// stores them) or bottom-up, and each pixel's colour chosen.
struct Making {
  uint32_t across = 1, upwards = 1;
  uint32_t cutRight = 0, cutTop = 0;
  bool topDown = true;
  std::function<ColourKey(uint32_t column, uint32_t row, bool on)> colour = [](uint32_t, uint32_t, bool on) {
    return on ? kForeground : kBackground;
  };
};

PictureReading ReadingOf(const std::string &image, const Making &m) {
  const uint32_t width = common::ReadLittleEndian32(image.data() + 18);
  const uint32_t height = common::ReadLittleEndian32(image.data() + 22);
  const uint32_t w = width * m.across - m.cutRight, h = height * m.upwards - m.cutTop;
  PictureReading reading;
  EXPECT_TRUE(documents::ReadingStart(reading, w, h));
  std::vector<ColourKey> keys(w);
  for (uint32_t k = 0; k < h; ++k) {
    const uint32_t row = m.topDown ? h - 1 - k : k;  // from the bottom
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t sourceRow = row / m.upwards, sourceColumn = x / m.across;
      const auto byte = static_cast<unsigned char>(image[62 + sourceRow * (width / 8) + sourceColumn / 8]);
      keys[x] = m.colour(x, row, (byte >> (7 - sourceColumn % 8)) & 1);
    }
    documents::ReadingRow(reading, row, keys.data());
  }
  return reading;
}

struct Result {
  Outcome outcome;
  std::string image;
  bool lengthSure;
};

Result FromPicture(const std::string &image, const Making &m, const char *password = nullptr,
                   uint32_t recordedLength = 0) {
  PictureReading reading = ReadingOf(image, m);
  RecoveredBitmap out;
  Result r;
  r.outcome = ContainerFromReading(reading, recordedLength, LengthKey{password, kTableKey}, &out);
  r.lengthSure = out.lengthSure;
  if (out.image) r.image.assign(out.image.get(), frame::ByteStringLength(out.image.get()));
  return r;
}

TEST(ContainerFromReading, GivesBackTheBitmapWhicheverColourComesFirst) {
  struct Case {
    const char *name;
    std::string data;
    bool topDown;
  };
  const Case cases[] = {
      {"bottom-up, background first", Data(1000), false},
      {"top-down, background first", Data(1000), true},
      // 4 x 25 bytes fill every row: the top row's first pixel, read first,
      // is a foreground one, so the bits read come out inverted.
      {"top-down, foreground first", Data(96) + std::string(4, '\xF1'), true},
      {"small", Data(40), true},
  };
  for (const Case &c : cases) {
    const std::string image = Bitmap(c.data);
    Making m;
    m.topDown = c.topDown;
    const Result r = FromPicture(image, m);
    ASSERT_EQ(r.outcome, Outcome::kRecovered) << c.name;
    EXPECT_EQ(r.image, image) << c.name;
  }
}

TEST(ContainerFromReading, TakesARecordedLengthShorterThanTheRows) {
  std::string data = Data(1000);
  data += std::string(3, '\0');  // the data itself ends in zero bytes
  const std::string image = Bitmap(data);
  const uint32_t full = static_cast<uint32_t>(image.size() - 62);
  Result r = FromPicture(image, Making{}, nullptr, static_cast<uint32_t>(data.size()));
  ASSERT_EQ(r.outcome, Outcome::kRecovered);
  EXPECT_EQ(r.image, image);
  EXPECT_TRUE(r.lengthSure);
  // A length that fills the rows is what any writer records: not taken.
  r = FromPicture(image, Making{}, nullptr, full);
  ASSERT_EQ(r.outcome, Outcome::kRecovered);
  EXPECT_EQ(common::ReadLittleEndian32(r.image.data() + 34), 1000u);
  EXPECT_FALSE(r.lengthSure);
}

// A container of a compressed file whose enciphered data ends in a zero
// byte, so that its picture allows a shorter length; made as the tool makes
// it, from the library's exports.
std::string StreamContainer(const char *password) {
  for (int k = 0;; ++k) {
    testing_support::OwnedString text(std::string(300, 'a') + std::string(k % 400 + 1, 'b') + static_cast<char>('c' + k / 400));
    testing_support::OwnedString stream;
    int32_t streamLength = 0;
    EXPECT_EQ(RLECompress(text.handle, &stream.handle, &streamLength), -1);
    std::string payload = stream.Bytes();
    EncryptString(&payload[0], streamLength, password, kTableKey, -1);
    if (payload.back() != 0) continue;
    std::string header = documents::kContainerMarker;
    header += std::string("\0\0\0\0\x01\x01\x02\x05", 8) + "fill" + "name!";
    const std::string data = header + payload;
    uint32_t least = 0, most = 0;
    const codecs::BMPGeometry g = codecs::BMPGeometryFor(static_cast<uint32_t>(data.size()));
    documents::ContainerDataRange(g.width, g.height, &least, &most);
    if (least < data.size()) return Bitmap(data);
  }
}

TEST(ContainerFromReading, SettlesTheLengthByTheRunLengthStream) {
  const std::string image = StreamContainer("password");
  Result r = FromPicture(image, Making{}, "password");
  ASSERT_EQ(r.outcome, Outcome::kRecovered);
  EXPECT_EQ(r.image, image);
  EXPECT_TRUE(r.lengthSure);
  for (const char *other : {static_cast<const char *>(nullptr), "wrong password"}) {
    r = FromPicture(image, Making{}, other);
    ASSERT_EQ(r.outcome, Outcome::kRecovered);
    EXPECT_FALSE(r.lengthSure);
    EXPECT_LT(common::ReadLittleEndian32(r.image.data() + 34), common::ReadLittleEndian32(image.data() + 34));
  }
}

TEST(ContainerFromReading, TellsHowAPictureWasChanged) {
  const std::string wide = Bitmap(Data(3000));   // 128 pixels: the marker in one row
  const std::string narrow = Bitmap(Data(100));  // 32 pixels: the marker over four rows
  auto shaded = [](uint32_t column, uint32_t row, bool on) {
    return on ? ((column + row) % 3 == 0 ? documents::ColourKey8(0x3F, 0x5F, 0x9F) : kForeground) : kBackground;
  };
  auto blended = [](uint32_t column, uint32_t, bool on) {
    // Resampled edges: the left half of every second source pixel halfway
    // between the colours.
    return column % 4 == 0 ? documents::ColourKey8(0x88, 0x90, 0x9F) : on ? kForeground : kBackground;
  };
  auto oneColour = [](uint32_t, uint32_t, bool) { return kBackground; };
  struct Case {
    const char *name;
    const std::string &image;
    Making making;
    Outcome expected;
  };
  const Case cases[] = {
      {"twice the size", wide, Making{2, 2}, Outcome::kScaled},
      {"three times the size", narrow, Making{3, 3}, Outcome::kScaled},
      {"twice as wide", wide, Making{2, 1}, Outcome::kScaled},
      {"twice as tall", wide, Making{1, 2}, Outcome::kScaled},
      {"twice the size, its edges blended", wide, Making{2, 2, 0, 0, true, blended}, Outcome::kScaled},
      {"a third colour", wide, Making{1, 1, 0, 0, true, shaded}, Outcome::kRecoloured},
      {"rows cut at the top", wide, Making{1, 1, 0, 3}, Outcome::kCropped},
      {"columns cut at the right", wide, Making{1, 1, 8, 0}, Outcome::kCropped},
      {"a narrow one cut at the right", narrow, Making{1, 1, 8, 2}, Outcome::kCropped},
      {"one colour", wide, Making{1, 1, 0, 0, true, oneColour}, Outcome::kNoPicture},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FromPicture(c.image, c.making).outcome, c.expected) << c.name;
  }
}

TEST(ContainerFromReading, TellsRowsCutToAnotherContainersSize) {
  // 40 rows of 128 pixels cut from the top leave 128 x 150 of 128 x 190, a
  // container's size too, but with data where that size has only padding.
  const std::string image = Bitmap(Data(3030));
  ASSERT_EQ(common::ReadLittleEndian32(image.data() + 22), 190u);
  Making m;
  m.cutTop = 40;
  EXPECT_EQ(FromPicture(image, m).outcome, Outcome::kCropped);
}

TEST(ContainerFromReading, FindsNoContainerInAnotherPicture) {
  std::string data = Data(1000);
  data[0] = 'X';  // no marker
  EXPECT_EQ(FromPicture(Bitmap(data), Making{}).outcome, Outcome::kNoPicture);
  // Shrunk to half, the bits are gone.
  const std::string image = Bitmap(Data(3000));
  const uint32_t width = common::ReadLittleEndian32(image.data() + 18) / 2;
  const uint32_t height = common::ReadLittleEndian32(image.data() + 22) / 2;
  PictureReading reading;
  ASSERT_TRUE(documents::ReadingStart(reading, width, height));
  std::vector<ColourKey> keys(width);
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto byte = static_cast<unsigned char>(image[62 + 2 * row * (width / 4) + x / 4]);
      keys[x] = (byte >> (7 - (2 * x) % 8)) & 1 ? kForeground : kBackground;
    }
    documents::ReadingRow(reading, row, keys.data());
  }
  RecoveredBitmap out;
  EXPECT_EQ(ContainerFromReading(reading, 0, LengthKey{nullptr, nullptr}, &out), Outcome::kNoPicture);
}

}  // namespace
