// ResavedToBMP on documents that LibreOffice and AbiWord re-saved from
// pixveil containers (see resaved/make_fixtures.py and resaved/NOTES.txt):
// each gives back the container's bitmap byte for byte, which the library's
// own exports decrypt to the original file; pictures that cannot give the
// bytes back get their own code; and hostile documents are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "documents_support.h"
#include "frame/bytestring.h"
#include "platform/automation.h"
#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::OwnedString;

// The password the containers were enciphered with: Decrypt deciphers the recorded size, the name
// and the payload with it, and Recover hands it to ResavedToBMP so the library can settle a data
// length the picture alone leaves open.
constexpr char kPassword[] = "resave-secret";
constexpr char kTableKey[] = "580764105573";  // the tool's payload key

// Every re-saved document, container and original file in these tests is looked up by name under
// the resaved directory of the test files.
std::string Fixture(const std::string &name) { return documents_test::ReadTestFile("resaved/" + name); }

// The bitmap inside a container as pixveil wrote it: a .bmp file itself, or
// the \bin block of its RTF document.
std::string ContainerBitmap(const std::string &container) {
  const std::string file = Fixture(container);
  // A .bmp container starts with the two-byte bitmap signature and is itself the bitmap, so it
  // comes back whole.
  if (file.compare(0, 2, "BM") == 0) return file;
  // Otherwise the container is RTF. The first \bin keyword holds its bitmap: the decimal count
  // starts four characters after the backslash, and the raw bytes start after the single space
  // that ends the keyword. For "\bin1234 BM…", count is 1234 and the result is the 1234 bytes from
  // the B onward.
  const size_t bin = file.find("\\bin");
  const size_t space = file.find(' ', bin);
  const size_t count = std::strtoul(file.c_str() + bin + 4, nullptr, 10);
  return file.substr(space + 1, count);
}

// The results of one ResavedToBMP call: the return code, the found[] report indexed by the
// QRESAVED_FOUND_* constants and zeroed beforehand, and the bytes of the result string.
struct Recovery {
  int32_t code = -1;
  int32_t found[QRESAVED_FOUND_COUNT] = {};
  std::string bitmap;
};

Recovery Recover(const std::string &document, const char *password) {
  OwnedString held(document);
  // The result variable already holds a string, so each call is made as a caller reusing its
  // variable would make it.
  OwnedString result("the caller's old string");
  Recovery r;
  r.code = ResavedToBMP(held.handle, password, kTableKey, &result.handle, r.found);
  r.bitmap = result.Bytes();
  // Code 0 must come with a result handle, and every other code must leave the handle null, so a
  // failing call never leaves an old or partial string for the caller.
  EXPECT_EQ(r.code == 0, result.handle != nullptr);
  return r;
}

// The container decrypted with the library's exports as the tool does it:
// the recorded size checked against the bitmap, the name and payload
// deciphered, the run-length stream expanded.
std::string Decrypt(const std::string &bitmap, std::string *name) {
  OwnedString image(bitmap);
  OwnedString data;
  // In this API BMPToString and RLEUncompress both return -1 on success, so any other value means
  // the step failed.
  if (BMPToString(image.handle, &data.handle, nullptr) != -1) return "no data";
  std::string d = data.Bytes();
  // The hidden data must be at least 25 bytes and open with the 13-byte marker. After the marker,
  // fields sit at fixed places: the enciphered 4-byte size at 13, a flag at 18, the name length at
  // 20, and the name from 25.
  if (d.size() < 25 || d.compare(0, 13, ".D9Yc3Batg19q") != 0) return "no header";
  std::string recorded = d.substr(13, 4);
  // The size bytes and the name are deciphered in place with the password alone and mode argument
  // 1. The payload instead uses the table key and -1.
  EncryptString(&recorded[0], 4, kPassword, nullptr, 1);
  uint32_t size = 0;
  // The size is little-endian, so the loop runs from byte 3 down to byte 0. For example, bytes 10
  // 02 00 00 give 0x210 = 528, which must equal the length of the whole container bitmap, headers
  // included.
  for (int k = 3; k >= 0; --k) size = size << 8 | static_cast<unsigned char>(recorded[k]);
  if (size != bitmap.size()) return "wrong recorded size";
  // The name length is a single byte, so a name holds at most 255 bytes, and the payload begins
  // right after the name.
  const size_t nameLength = static_cast<unsigned char>(d[20]);
  *name = d.substr(25, nameLength);
  EncryptString(&(*name)[0], static_cast<int32_t>(nameLength), kPassword, nullptr, 1);
  std::string payload = d.substr(25 + nameLength);
  EncryptString(&payload[0], static_cast<int32_t>(payload.size()), kPassword, kTableKey, -1);
  // A flag of 1 marks the payload as a run-length stream that still has to be expanded. Any other
  // value means the deciphered payload is already the file.
  if (d[18] != 1) return payload;
  OwnedString stream(payload);
  OwnedString expanded;
  if (RLEUncompress(stream.handle, &expanded.handle, nullptr) != -1) return "no stream";
  return expanded.Bytes();
}

// One re-saved document: the container bitmap it must give back, and the original file that bitmap
// must decrypt to.
struct ResavedCase {
  const char *fixture;
  const char *original;  // the file pixveil encrypted; its container is original + ".rtf" or ".bmp"
  const char *container;
  int32_t document;  // found[] values
  int32_t picture;
  bool lengthRecorded;  // the re-saved picture still records the data length
  bool oneLength;       // the picture's size allows no longer data than the container's
};

// The expected document kinds match the refusal test below: 1 for a bitmap, 2 for PNG, 3 for the
// ZIP packages ODT and DOCX, and 4 for RTF. Only LibreOffice's ODT and DOCX re-saves and the
// containers themselves keep the length recorded.
const ResavedCase kResaved[] = {
    {"libreoffice-note.rtf", "note.txt", "note.txt.rtf", 4, 2, false, false},
    {"libreoffice-note.odt", "note.txt", "note.txt.rtf", 3, 1, true, false},
    {"libreoffice-note.docx", "note.txt", "note.txt.rtf", 3, 1, true, false},
    {"libreoffice-plain.rtf", "plain.txt", "plain.txt.rtf", 4, 2, false, false},
    {"libreoffice-plain.odt", "plain.txt", "plain.txt.rtf", 3, 1, true, false},
    {"libreoffice-plain.docx", "plain.txt", "plain.txt.rtf", 3, 1, true, false},
    {"libreoffice-colours.rtf", "colours.bin", "colours.bin.rtf", 4, 2, false, false},
    {"libreoffice-colours.odt", "colours.bin", "colours.bin.rtf", 3, 1, true, false},
    {"libreoffice-colours.docx", "colours.bin", "colours.bin.rtf", 3, 1, true, false},
    {"libreoffice-bitmap.rtf", "bitmap.txt", "bitmap.txt.bmp", 4, 2, false, true},
    {"libreoffice-bitmap.odt", "bitmap.txt", "bitmap.txt.bmp", 3, 1, true, true},
    {"libreoffice-bitmap.docx", "bitmap.txt", "bitmap.txt.bmp", 3, 1, true, true},
    {"libreoffice-tail.rtf", "tail.txt", "tail.txt.rtf", 4, 2, false, false},
    {"abiword-note.rtf", "note.txt", "note.txt.rtf", 4, 2, false, false},
    {"abiword-note.odt", "note.txt", "note.txt.rtf", 3, 2, false, false},
    {"abiword-note.docx", "note.txt", "note.txt.rtf", 3, 2, false, false},
    {"abiword-plain.rtf", "plain.txt", "plain.txt.rtf", 4, 2, false, false},
    {"abiword-plain.odt", "plain.txt", "plain.txt.rtf", 3, 2, false, false},
    {"abiword-plain.docx", "plain.txt", "plain.txt.rtf", 3, 2, false, false},
    {"abiword-colours.rtf", "colours.bin", "colours.bin.rtf", 4, 2, false, false},
    {"abiword-colours.odt", "colours.bin", "colours.bin.rtf", 3, 2, false, false},
    {"abiword-colours.docx", "colours.bin", "colours.bin.rtf", 3, 2, false, false},
    {"abiword-bitmap.rtf", "bitmap.txt", "bitmap.txt.bmp", 4, 2, false, true},
    {"abiword-bitmap.odt", "bitmap.txt", "bitmap.txt.bmp", 3, 2, false, true},
    {"abiword-bitmap.docx", "bitmap.txt", "bitmap.txt.bmp", 3, 2, false, true},
    {"metafile-note.rtf", "note.txt", "note.txt.rtf", 4, 3, false, false},
    {"binary-note.rtf", "note.txt", "note.txt.rtf", 4, 2, false, false},
    {"picture-note.png", "note.txt", "note.txt.rtf", 2, 2, false, false},
    // The containers themselves come back as they are.
    {"note.txt.rtf", "note.txt", "note.txt.rtf", 4, 1, true, false},
    {"tail.txt.rtf", "tail.txt", "tail.txt.rtf", 4, 1, true, false},
    {"bitmap.txt.bmp", "bitmap.txt", "bitmap.txt.bmp", 1, 1, true, true},
};

// Each kResaved entry becomes its own test, named by CaseName after its fixture.
class ResavedFixtures : public ::testing::TestWithParam<ResavedCase> {};

TEST_P(ResavedFixtures, GiveBackTheContainersBitmapWhichDecryptsToTheFile) {
  const ResavedCase &c = GetParam();
  const std::string bitmap = ContainerBitmap(c.container);
  // The data of these two-colour bitmaps starts at 62, that is, 14 bytes of file header, 40 of
  // info header and 8 of palette. The bitmap must extend past that for the offsets below to exist.
  ASSERT_GT(bitmap.size(), 62u) << c.container;
  const Recovery r = Recover(Fixture(c.fixture), kPassword);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.bitmap, bitmap);
  EXPECT_EQ(r.found[QRESAVED_FOUND_DOCUMENT], c.document);
  EXPECT_EQ(r.found[QRESAVED_FOUND_PICTURE], c.picture);
  // Bytes 18 and 19 of a BMP file are the low 16 bits of the info header's width, little-endian,
  // and the report must give that width.
  EXPECT_EQ(r.found[QRESAVED_FOUND_WIDTH], static_cast<int32_t>((bitmap[18] & 0xFF) | (bitmap[19] & 0xFF) << 8));
  EXPECT_EQ(r.found[QRESAVED_FOUND_COLOURS], 2);
  std::string name;
  // Decryption must give both the original file's bytes and its name, so the bitmap came back
  // intact down to the recorded size.
  EXPECT_EQ(Decrypt(r.bitmap, &name), Fixture(c.original));
  EXPECT_EQ(name, c.original);
  // The password settled the length when the payload is a run-length stream.
  const bool streamed = bitmap[62 + 18] == 1;
  // The length counts as sure (-1) when the picture still records it, when its size allows no
  // other length, or when a password check on the run-length stream could confirm it.
  EXPECT_EQ(r.found[QRESAVED_FOUND_LENGTH_SURE], c.lengthRecorded || c.oneLength || streamed ? -1 : 0);
}

TEST_P(ResavedFixtures, NeedNoPasswordWhenTheDataEndsInANonZeroByte) {
  const ResavedCase &c = GetParam();
  const std::string bitmap = ContainerBitmap(c.container);
  // Bytes 34 and 35 are the low 16 bits of the info header's image size, taken here as the length
  // of the data from offset 62.
  const uint32_t length = static_cast<unsigned char>(bitmap[34]) | static_cast<unsigned char>(bitmap[35]) << 8;
  // Without a password the stream flag no longer helps, so only a recorded length or a single
  // possible length makes it sure.
  const Recovery r = Recover(Fixture(c.fixture), nullptr);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.found[QRESAVED_FOUND_LENGTH_SURE], c.lengthRecorded || c.oneLength ? -1 : 0);
  // A nonzero last byte marks where the data ends even under padding, and a recorded length needs
  // no guessing, so in both cases the exact bitmap comes back.
  if (bitmap[62 + length - 1] != 0 || c.lengthRecorded) {
    EXPECT_EQ(r.bitmap, bitmap);
  } else {
    // The data ends in a zero byte the padding hides: the shortest length
    // is taken, which only the password would have put right.
    EXPECT_NE(r.bitmap, bitmap);
    // The same size and identical bytes from 62 onward mean the difference lies only in the first
    // 62 header bytes.
    EXPECT_EQ(r.bitmap.size(), bitmap.size());
    EXPECT_EQ(r.bitmap.substr(62), bitmap.substr(62));
  }
}

// Each instantiation is named after its fixture file, so a failure says which document broke.
std::string CaseName(const ::testing::TestParamInfo<ResavedCase> &info) {
  return documents_test::TestName(info.param.fixture);
}

INSTANTIATE_TEST_SUITE_P(Resaved, ResavedFixtures, ::testing::ValuesIn(kResaved), CaseName);

// The tail container is the one case where the password decides the outcome. These checks first
// confirm that its data really ends in a zero byte and that its payload is a stream.
TEST(ResavedFixtures, TheTailFixtureEndsInAZeroByteThatOnlyThePasswordSettles) {
  const std::string bitmap = ContainerBitmap("tail.txt.rtf");
  const uint32_t length = static_cast<unsigned char>(bitmap[34]) | static_cast<unsigned char>(bitmap[35]) << 8;
  ASSERT_EQ(bitmap[62 + length - 1], 0);
  ASSERT_EQ(bitmap[62 + 18], 1);
  // With the right password the full length is restored and the bitmap comes back exactly.
  EXPECT_EQ(Recover(Fixture("libreoffice-tail.rtf"), kPassword).bitmap, bitmap);
  // A wrong password cannot confirm any length, so the length is reported as not sure.
  EXPECT_EQ(Recover(Fixture("libreoffice-tail.rtf"), "wrong-password").found[QRESAVED_FOUND_LENGTH_SURE], 0);
}

// code is the expected nonzero return. width, height and colours are what the library read of the
// edited picture, and they stay 0 when it could not read one.
struct FailureCase {
  const char *fixture;
  int32_t code;
  int32_t picture;  // found[] values
  int32_t width;
  int32_t height;
  int32_t colours;
};

// Pictures edited as a picture program would (see make_fixtures.py).
const FailureCase kFailures[] = {
    {"scaled-note.odt", 3, 2, 64, 96, 2},
    {"resampled-note.odt", 3, 2, 48, 72, 19},
    {"recoloured-note.odt", 4, 2, 32, 48, 3},
    {"cropped-note.odt", 5, 2, 24, 43, 2},
    {"cropped-plain.odt", 5, 2, 112, 145, 2},
    {"missing-note.odt", 2, 0, 0, 0, 0},
    {"damaged-note.odt", 6, 2, 0, 0, 0},
    {"interlaced-note.odt", 7, 2, 0, 0, 0},
};

// Each kFailures entry becomes its own test, named by FailureName after its fixture.
class ResavedFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ResavedFailures, SayWhatWasFound) {
  const FailureCase &c = GetParam();
  const Recovery r = Recover(Fixture(c.fixture), kPassword);
  EXPECT_EQ(r.code, c.code);
  // A failure hands back no bitmap, because Recover has already checked that the handle is null.
  EXPECT_TRUE(r.bitmap.empty());
  // Every failure fixture is an ODT package, so each one reports document kind 3.
  EXPECT_EQ(r.found[QRESAVED_FOUND_DOCUMENT], 3);
  EXPECT_EQ(r.found[QRESAVED_FOUND_PICTURE], c.picture);
  EXPECT_EQ(r.found[QRESAVED_FOUND_WIDTH], c.width);
  EXPECT_EQ(r.found[QRESAVED_FOUND_HEIGHT], c.height);
  EXPECT_EQ(r.found[QRESAVED_FOUND_COLOURS], c.colours);
  // Nothing is sure about a length once the picture cannot be given back.
  EXPECT_EQ(r.found[QRESAVED_FOUND_LENGTH_SURE], 0);
}

std::string FailureName(const ::testing::TestParamInfo<FailureCase> &info) {
  return documents_test::TestName(info.param.fixture);
}

INSTANTIATE_TEST_SUITE_P(Edited, ResavedFailures, ::testing::ValuesIn(kFailures), FailureName);

TEST(ResavedToBMP, RefusesWhatIsNoDocument) {
  struct Case {
    const char *name;
    std::string document;
    int32_t code;
    int32_t kind;
  };
  // As the table shows, code 1 goes with kind 0 (not a known document), code 2 with a document
  // holding no usable picture, and code 6 with a known signature whose remaining bytes are broken.
  const Case cases[] = {
      {"plain text", "just some text", 1, 0},
      {"empty", "", 1, 0},
      {"an RTF document without pictures", "{\\rtf1\\ansi Hello\\par}", 2, 4},
      {"an RTF picture of another format", "{\\rtf1{\\pict\\jpegblip ffd8ffe0}}", 2, 4},
      {"a \\bin count past the end", "{\\rtf1{\\pict\\pngblip\\bin999 abc}}", 6, 4},
      {"a ZIP signature and nothing else", std::string("PK\x03\x04", 4) + std::string(40, 'x'), 6, 3},
      {"a bitmap's signature and nothing else", "BM", 6, 1},
      {"a PNG signature and nothing else", std::string("\x89PNG\r\n\x1a\n", 8), 6, 2},
  };
  for (const Case &c : cases) {
    const Recovery r = Recover(c.document, kPassword);
    EXPECT_EQ(r.code, c.code) << c.name;
    EXPECT_EQ(r.found[QRESAVED_FOUND_DOCUMENT], c.kind) << c.name;
  }
}

TEST(ResavedToBMP, TakesNullArgumentsAndFreesTheOldResult) {
  const std::string document = Fixture("libreoffice-note.odt");
  OwnedString held(document);
  int32_t found[QRESAVED_FOUND_COUNT];
  // Each byte is set to 0x55, so the checks below see whether a failing call overwrites every
  // entry of found[].
  std::memset(found, 0x55, sizeof found);
  // With every argument null the call fails with code 1 and still resets each found[] entry to 0.
  EXPECT_EQ(ResavedToBMP(nullptr, nullptr, nullptr, nullptr, found), 1);
  for (int32_t value : found) EXPECT_EQ(value, 0);
  // A document with nowhere to put the result is refused with the same code 1.
  EXPECT_EQ(ResavedToBMP(held.handle, nullptr, nullptr, nullptr, nullptr), 1);
  // The result may replace the document in the same variable.
  ByteString same = frame::NewBinaryString(document.data(), static_cast<uint32_t>(document.size()));
  // The same variable is passed in as the document and out as the result, and the call replaces
  // its contents.
  EXPECT_EQ(ResavedToBMP(same, nullptr, nullptr, &same, nullptr), 0);
  // Even without a password, this ODT re-save gives back the note container's exact bitmap.
  EXPECT_EQ(testing_support::Take(same), ContainerBitmap("note.txt.rtf"));
}

}  // namespace
