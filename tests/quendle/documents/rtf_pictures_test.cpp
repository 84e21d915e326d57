// RTF pictures: the picture groups of a document are found with their format
// and data, hexadecimal or \bin, past nested groups, escapes and binary
// blocks that look like pictures; data that is broken is not taken, and a
// \bin count past the end is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/rtf_pictures.h"
#include "documents_support.h"

namespace {

using documents::ReadStatus;
using documents::RtfPicture;
using documents::RtfPictureFormat;

struct Found {
  ReadStatus status;
  std::vector<RtfPictureFormat> formats;
  std::vector<std::string> data;  // decoded; "undecodable" when the digits are broken
};

Found Scan(const std::string &text) {
  // The text in a block of exactly its size: reading past it trips AddressSanitizer.
  const documents_test::ExactBytes bytes(text);
  const char *chars = reinterpret_cast<const char *>(bytes.data());
  std::vector<RtfPicture> pictures;
  Found found;
  found.status = documents::RtfPictures(chars, bytes.size(), &pictures);
  for (const RtfPicture &picture : pictures) {
    found.formats.push_back(picture.format);
    std::string decoded;
    found.data.push_back(documents::RtfPictureBytes(chars, picture, &decoded) ? decoded : "undecodable");
  }
  return found;
}

TEST(RtfPictures, FindsAWordProcessorsPictureAndItsFallback) {
  // As LibreOffice writes a picture: a PNG for new readers, a metafile for old ones.
  const Found f = Scan(
      "{\\rtf1\\ansi{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv }}}\\picscalex118\\picw96\\pich128"
      "\\pngblip\n89504e47\n0D0A1A0a}}{\\nonshppict{\\pict\\picw96\\wmetafile8\n0100 0900\r\n0003}}\\par}");
  ASSERT_EQ(f.status, ReadStatus::kRead);
  ASSERT_EQ(f.formats.size(), 2u);
  EXPECT_EQ(f.formats[0], RtfPictureFormat::kPng);
  EXPECT_EQ(f.data[0], "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(f.formats[1], RtfPictureFormat::kMetafile);
  EXPECT_EQ(f.data[1], std::string("\x01\x00\x09\x00\x00\x03", 6));
}

TEST(RtfPictures, TakesBinaryDataAndStepsOverBinaryBlocks) {
  // The container's own document: \wbitmap0 and the bitmap in a \bin block,
  // whose bytes may hold anything, braces and picture keywords included.
  const std::string bytes = std::string("BM{\\pict\\pngblip 00}\0\xff}", 23);
  const Found f = Scan("{\\RTF1\\ansi{\\*\\junk\\bin5 {{{{}}{\\pict\\brdrth\\wbitmap0\\wbmbitspixe1\\picw28\\bin" +
                       std::to_string(bytes.size()) + " " + bytes + "\r\n}}");
  ASSERT_EQ(f.status, ReadStatus::kRead);
  ASSERT_EQ(f.formats.size(), 1u);
  EXPECT_EQ(f.formats[0], RtfPictureFormat::kBitmap);
  EXPECT_EQ(f.data[0], bytes);
}

TEST(RtfPictures, TellsTheFormats) {
  const Found f = Scan(
      "{\\rtf1{\\pict\\dibitmap0 28}{\\pict\\wbitmap0 42}{\\pict\\jpegblip ffd8}{\\pict\\emfblip 0100}"
      "{\\pict\\wmetafile1 0001}}");
  ASSERT_EQ(f.formats.size(), 5u);
  EXPECT_EQ(f.formats[0], RtfPictureFormat::kDib);
  EXPECT_EQ(f.formats[1], RtfPictureFormat::kBitmap);
  EXPECT_EQ(f.formats[2], RtfPictureFormat::kOther);
  EXPECT_EQ(f.formats[3], RtfPictureFormat::kOther);
  EXPECT_EQ(f.formats[4], RtfPictureFormat::kMetafile);
}

TEST(RtfPictures, LeavesOutPicturesWithoutSoundData) {
  struct Case {
    const char *name;
    std::string text;
    size_t pictures;
  };
  const Case cases[] = {
      {"no data", "{\\rtf1{\\pict\\pngblip}}", 0},
      {"text among the digits", "{\\rtf1{\\pict\\pngblip 89504e47 not hex}}", 0},
      {"digits and a binary block", "{\\rtf1{\\pict\\pngblip 8950\\bin2 xx}}", 0},
      {"two binary blocks", "{\\rtf1{\\pict\\pngblip\\bin1 x\\bin1 y}}", 0},
      {"escapes and symbols outside the data",
       "{\\rtf1 caf\\'e9 \\{not a group\\} {\\pict\\*\\pngblip\\picw-5 0a0b}}", 1},
      {"a picture never closed", "{\\rtf1{\\pict\\pngblip 0a0b", 0},
      {"a picture inside a picture's group", "{\\rtf1{\\pict\\pngblip {\\pict\\wmetafile8 01} 0a0b}}", 1},
  };
  for (const Case &c : cases) {
    const Found f = Scan(c.text);
    EXPECT_EQ(f.status, ReadStatus::kRead) << c.name;
    EXPECT_EQ(f.formats.size(), c.pictures) << c.name;
  }
  EXPECT_EQ(Scan("{\\rtf1{\\pict\\pngblip {\\pict\\wmetafile8 01} 0a0b}}").data[0], "\x0a\x0b");
}

TEST(RtfPictures, DecodesDigitsOnlyInWholeBytes) {
  const Found f = Scan("{\\rtf1{\\pict\\pngblip 0a0}}");
  ASSERT_EQ(f.formats.size(), 1u);
  EXPECT_EQ(f.data[0], "undecodable");
}

TEST(RtfPictures, RefusesWhatIsNoRtfAndACountPastTheEnd) {
  EXPECT_EQ(Scan("{\\rtx1{\\pict\\pngblip 00}}").status, ReadStatus::kNotFormat);
  EXPECT_EQ(Scan("rtf").status, ReadStatus::kNotFormat);
  EXPECT_EQ(Scan("{\\rtf1{\\pict\\pngblip\\bin8 12345}}").status, ReadStatus::kDamaged);
  EXPECT_EQ(Scan("{\\rtf1{\\pict\\pngblip\\bin99999999999999 1}}").status, ReadStatus::kDamaged);
  // Stray closing braces and a backslash at the very end are ordinary text.
  EXPECT_EQ(Scan("{\\rtf1}}}}{\\pict\\pngblip 00}\\").status, ReadStatus::kRead);
}

}  // namespace
