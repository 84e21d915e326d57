// Fuzzes the RTF picture scan with arbitrary documents: every picture's data
// lies inside the text, after the one before, and decoding it never reads
// outside. Any input as a picture's hexadecimal digits (broken into lines)
// and as a \bin block comes back exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "documents/rtf_pictures.h"
#include "fuzz_check.h"

namespace {

using documents::ReadStatus;
using documents::RtfPicture;
using documents::RtfPictureFormat;

// The text in a heap block of exactly its size.
std::unique_ptr<char[]> ExactCopy(const void *text, size_t size) {
  std::unique_ptr<char[]> bytes(new char[size]);
  if (size) std::memcpy(bytes.get(), text, size);
  return bytes;
}

void RequireRoundTrip(const uint8_t *data, size_t size) {
  if (size == 0) return;
  const std::string input(reinterpret_cast<const char *>(data), size);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t k = 0; k < size; ++k) {
    hex += kDigits[data[k] >> 4];
    hex += kDigits[data[k] & 15];
    if (k % 64 == 63) hex += "\r\n";
  }
  const std::string document = "{\\rtf1\\ansi{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\picw8\\pngblip\n" +
                               hex + "}}{\\nonshppict{\\pict\\wmetafile8\\bin" + std::to_string(size) + " " + input +
                               "}}\\par}";
  std::unique_ptr<char[]> bytes = ExactCopy(document.data(), document.size());
  std::vector<RtfPicture> pictures;
  FUZZ_REQUIRE(documents::RtfPictures(bytes.get(), document.size(), &pictures) == ReadStatus::kRead);
  FUZZ_REQUIRE(pictures.size() == 2);
  FUZZ_REQUIRE(pictures[0].format == RtfPictureFormat::kPng && !pictures[0].binary);
  FUZZ_REQUIRE(pictures[1].format == RtfPictureFormat::kMetafile && pictures[1].binary);
  for (const RtfPicture &picture : pictures) {
    std::string decoded;
    FUZZ_REQUIRE(documents::RtfPictureBytes(bytes.get(), picture, &decoded));
    FUZZ_REQUIRE(decoded == input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::unique_ptr<char[]> bytes = ExactCopy(data, size);
  std::vector<RtfPicture> pictures;
  documents::RtfPictures(bytes.get(), size, &pictures);
  size_t previousEnd = 0;
  for (const RtfPicture &picture : pictures) {
    FUZZ_REQUIRE(picture.start <= picture.end && picture.end <= size && picture.start >= previousEnd);
    previousEnd = picture.end;
    std::string decoded;
    if (documents::RtfPictureBytes(bytes.get(), picture, &decoded)) {
      FUZZ_REQUIRE(picture.binary ? decoded.size() == picture.end - picture.start
                                  : decoded.size() <= (picture.end - picture.start + 1) / 2);
    }
  }
  RequireRoundTrip(data, size);
  return 0;
}
