#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/jpegheader.h"
#include "quendle.h"
#include "support/scratch_dir.h"

namespace {

struct JpegCase {
  const char *file;
  int16_t result;
  uint16_t width;
  uint16_t height;
  int32_t size;
  uint32_t frameOffset;  // where the frame header's marker starts
  const char *bytes;     // the whole file, size bytes
};

const JpegCase kFixtures[] = {
#include "jpeg_cases.inc"
};

const JpegCase &Fixture(const char *name) {
  for (const JpegCase &c : kFixtures)
    if (std::strcmp(c.file, name) == 0) return c;
  ADD_FAILURE() << "no fixture " << name;
  return kFixtures[0];
}

std::string FixtureBytes(const std::string &name) {
  const JpegCase &c = Fixture(name.c_str());
  return std::string(c.bytes, static_cast<size_t>(c.size));
}

struct Answer {
  int16_t result;
  uint16_t width;
  uint16_t height;
  int32_t size;
};

std::ostream &operator<<(std::ostream &out, const Answer &a) {
  return out << "result " << a.result << ", " << a.width << " x " << a.height << ", size " << a.size;
}
bool operator==(const Answer &a, const Answer &b) {
  return a.result == b.result && a.width == b.width && a.height == b.height && a.size == b.size;
}

class JpegHeaderTest : public testing_support::ScratchDirTest {
 protected:
  // Writes the bytes to a file and asks JPEGHeader about it, with outputs
  // that start out non-zero so a missed reset shows.
  Answer Ask(const std::string &bytes) {
    WriteFile("picture.jpg", bytes);
    int16_t width = 77, height = 77;
    int32_t size = 77;
    int16_t result = JPEGHeader(Path("picture.jpg").c_str(), &width, &height, &size);
    EXPECT_EQ(JPEGCheck(Path("picture.jpg").c_str()), result == -1 ? -1 : 0);
    return {result, static_cast<uint16_t>(width), static_cast<uint16_t>(height), size};
  }
};

std::string WithWord(std::string bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
  return bytes;
}

TEST_F(JpegHeaderTest, EncodedFilesGiveTheirDimensionsAndSize) {
  for (const JpegCase &c : kFixtures) {
    EXPECT_EQ(Ask(FixtureBytes(c.file)), (Answer{c.result, c.width, c.height, c.size})) << c.file;
  }
}

TEST_F(JpegHeaderTest, IdentifierIsComparedWithoutCase) {
  const JpegCase &c = Fixture("rgb_37x23.jpg");
  std::string bytes = FixtureBytes(c.file);
  struct Case {
    const char *identifier;
    int16_t result;
  };
  const Case cases[] = {{"jfif", -1}, {"JfIf", -1}, {"Exif", -1}, {"exIF", -1},
                        {"EXzz", -1}, {"JFIX", 0},  {"EZIF", 0},  {"\0\0\0\0", 0}};
  for (const Case &k : cases) {
    std::string changed = bytes;
    changed.replace(6, 4, k.identifier, 4);
    Answer expected{k.result, 0, 0, c.size};
    if (k.result == -1) expected = {-1, c.width, c.height, c.size};
    EXPECT_EQ(Ask(changed), expected) << k.identifier;
  }
}

TEST_F(JpegHeaderTest, HeadBytesMustMarkAStartOfImage) {
  std::string bytes = FixtureBytes("rgb_1x1.jpg");
  const int32_t size = static_cast<int32_t>(bytes.size());
  for (size_t at : {0, 1, 2}) {
    std::string changed = bytes;
    changed[at] = 0x00;
    EXPECT_EQ(Ask(changed), (Answer{0, 0, 0, size})) << "byte " << at;
  }
  std::string zeroMarker = bytes;
  zeroMarker[3] = 0x00;
  EXPECT_EQ(Ask(zeroMarker), (Answer{0, 0, 0, size}));
}

TEST_F(JpegHeaderTest, MissingEmptyAndUnnamedFiles) {
  int16_t width = 5, height = 5;
  int32_t size = 5;
  EXPECT_EQ(JPEGHeader(Path("missing.jpg").c_str(), &width, &height, &size), 0);
  EXPECT_EQ(width + height + size, 0);
  EXPECT_EQ(JPEGHeader("", &width, &height, &size), 0);
  EXPECT_EQ(JPEGHeader(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(JPEGCheck(nullptr), 0);
  EXPECT_EQ(Ask(""), (Answer{0, 0, 0, 0}));
  MakeDir("folder.jpg");
  EXPECT_EQ(JPEGCheck(Path("folder.jpg").c_str()), 0);
  // The outputs are optional.
  WriteFile("ok.jpg", FixtureBytes("rgb_1x1.jpg"));
  EXPECT_EQ(JPEGHeader(Path("ok.jpg").c_str(), nullptr, nullptr, nullptr), -1);
}

// Cutting a file short anywhere gives what was read up to the cut: nothing
// before the head is whole, a JPEG of unknown size until the frame header's
// height and width are whole, and 0 while the frame header is only partly there.
TEST_F(JpegHeaderTest, TruncatedFilesAnswerFromWhatIsThere) {
  for (const char *name : {"grey_17x9.jpg", "rgb_37x23.jpg", "exif_40x30.jpg"}) {
    const JpegCase &c = Fixture(name);
    std::string bytes = FixtureBytes(name);
    const uint32_t heightEnd = c.frameOffset + 2 + 2 + 1 + 2;
    const uint32_t widthEnd = heightEnd + 2;
    // Every cut inside the head and around the frame header, and a few between.
    std::vector<uint32_t> cuts;
    for (uint32_t cut = 1; cut <= 13; ++cut) cuts.push_back(cut);
    for (uint32_t cut = 14; cut < c.frameOffset; cut += 37) cuts.push_back(cut);
    for (uint32_t cut = c.frameOffset - 1; cut <= widthEnd + 1; ++cut) cuts.push_back(cut);
    for (uint32_t cut : cuts) {
      Answer expected{-1, 0, 0, static_cast<int32_t>(cut)};
      if (cut < 12)
        expected.result = 0;
      else if (cut >= widthEnd)
        expected = {-1, c.width, c.height, static_cast<int32_t>(cut)};
      else if (cut >= heightEnd)
        expected = {0, 0, c.height, static_cast<int32_t>(cut)};
      else if (cut >= c.frameOffset + 2)
        expected.result = 0;
      ASSERT_EQ(Ask(bytes.substr(0, cut)), expected) << name << " cut at " << cut;
    }
  }
}

TEST_F(JpegHeaderTest, ZeroWidthOrHeightIsNoPicture) {
  const JpegCase &c = Fixture("grey_17x9.jpg");
  std::string bytes = FixtureBytes(c.file);
  EXPECT_EQ(Ask(WithWord(bytes, c.frameOffset + 7, 0)), (Answer{0, 0, c.height, c.size}));
  EXPECT_EQ(Ask(WithWord(bytes, c.frameOffset + 5, 0)), (Answer{0, c.width, 0, c.size}));
}

// Lengths that point past the end, below their own field, or at a run of
// fill bytes: the walk ends or searches on, and never reads past the end.
TEST_F(JpegHeaderTest, SegmentLengthsThatLie) {
  const JpegCase &grey = Fixture("grey_17x9.jpg");
  const std::string bytes = FixtureBytes(grey.file);
  const int32_t size = grey.size;
  // The segment after the JFIF one is the quantisation table at offset 20.
  ASSERT_EQ(static_cast<uint8_t>(bytes[20]), 0xFF);
  ASSERT_EQ(static_cast<uint8_t>(bytes[21]), 0xDB);
  const Answer found{-1, grey.width, grey.height, size};
  const Answer notFound{-1, 0, 0, size};
  struct Case {
    const char *what;
    std::string bytes;
    Answer expected;
  };
  const Case cases[] = {
      {"first length past the end", WithWord(bytes, 4, 0xFFFF), notFound},
      {"first length inside the identifier", WithWord(bytes, 4, 2), found},
      {"first length 0", WithWord(bytes, 4, 0), found},
      {"table length past the end", WithWord(bytes, 22, 0xFFFF), notFound},
      {"table length 0", WithWord(bytes, 22, 0), found},
      {"table length 1", WithWord(bytes, 22, 1), found},
      {"table length lands mid-table", WithWord(bytes, 22, 0x20), found},
      {"fill bytes to the end", bytes.substr(0, 20) + std::string(5000, '\xFF'),
       Answer{-1, 0, 0, 5020}},
      {"empty segments to the end", [&] {
         std::string s = bytes.substr(0, 20);
         for (int i = 0; i < 2000; ++i) s += std::string("\xFF\xFE\x00\x02", 4);
         return s;
       }(),
       Answer{-1, 0, 0, 20 + 8000}},
      {"scan data before any frame header",
       bytes.substr(0, 20) + std::string("\xFF\xDA\x00\x02", 4) + bytes.substr(20), Answer{-1, 0, 0, size + 4}},
  };
  for (const Case &c : cases) EXPECT_EQ(Ask(c.bytes), c.expected) << c.what;
}

// Only the picture's own frame header counts: the Exif thumbnail holds one
// too (8 x 8), ahead of it in the file.
TEST_F(JpegHeaderTest, ThumbnailFrameIsSteppedOver) {
  const JpegCase &c = Fixture("exif_40x30.jpg");
  std::string bytes = FixtureBytes(c.file);
  size_t thumbnailFrame = bytes.find("\xFF\xC0");
  ASSERT_LT(thumbnailFrame, c.frameOffset);
  EXPECT_EQ(Ask(bytes), (Answer{-1, 40, 30, c.size}));
}

// The walk reads from any source in pieces of any size with the same answer.
TEST(JpegHeaderWalk, AnswerDoesNotDependOnHowTheSourceIsCut) {
  struct Source {
    const std::string *bytes;
    size_t at;
    uint32_t piece;
  };
  auto read = [](void *raw, uint8_t *buf, uint32_t len) -> int64_t {
    Source *source = static_cast<Source *>(raw);
    size_t take = std::min<size_t>({len, source->piece, source->bytes->size() - source->at});
    std::memcpy(buf, source->bytes->data() + source->at, take);
    source->at += take;
    return static_cast<int64_t>(take);
  };
  for (const JpegCase &c : kFixtures) {
    std::string bytes = FixtureBytes(c.file);
    for (uint32_t piece : {1u, 3u, 4096u}) {
      Source source{&bytes, 0, piece};
      uint16_t width = 1, height = 1;
      EXPECT_EQ(files::ReadJpegHeader(read, &source, &width, &height), c.result) << c.file << " by " << piece;
      EXPECT_EQ(width, c.width) << c.file << " by " << piece;
      EXPECT_EQ(height, c.height) << c.file << " by " << piece;
    }
  }
}

}  // namespace
