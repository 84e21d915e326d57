// Fuzzes ResavedToBMP with arbitrary documents: a result comes only with
// code 0 and is then a container's bitmap as the encrypting side writes it;
// every found[] value is in its range. Any input behind the header marker,
// stored by StringToBMP and re-saved as a 1-bit PNG (colours either way
// round), as that PNG inside an ODT package and as hexadecimal PNG in RTF,
// must give back exactly the bitmap StringToBMP made.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "codecs/bitmap.h"
#include "documents/container_picture.h"
#include "fuzz_check.h"
#include "picture_writers.h"

namespace {

struct Recovered {
  int32_t code;
  int32_t found[QRESAVED_FOUND_COUNT];
  std::string image;
};

Recovered Recover(const std::string &document, const char *password) {
  ByteString held = frame::NewBinaryString(document.data(), static_cast<uint32_t>(document.size()));
  Recovered r{};
  ByteString result = frame::NewBinaryString("old", 3);  // the caller's old string, to be freed
  r.code = ResavedToBMP(held, password, "580764105573", &result, r.found);
  FUZZ_REQUIRE(r.code >= 0 && r.code <= 8);
  FUZZ_REQUIRE((r.code == 0) == (result != nullptr));
  FUZZ_REQUIRE(r.found[QRESAVED_FOUND_DOCUMENT] >= 0 && r.found[QRESAVED_FOUND_DOCUMENT] <= 4);
  FUZZ_REQUIRE(r.found[QRESAVED_FOUND_PICTURE] >= 0 && r.found[QRESAVED_FOUND_PICTURE] <= 3);
  FUZZ_REQUIRE(r.found[QRESAVED_FOUND_COLOURS] >= 0 && r.found[QRESAVED_FOUND_COLOURS] <= 256);
  if (result) {
    r.image.assign(result, frame::ByteStringLength(result));
    uint32_t imageLength = 0;
    FUZZ_REQUIRE(documents::IsContainerBitmap(reinterpret_cast<const unsigned char *>(result), r.image.size(),
                                              &imageLength));
    FUZZ_REQUIRE(imageLength == r.image.size() && r.found[QRESAVED_FOUND_COLOURS] == 2);
  }
  platform::FreeString(result);
  platform::FreeString(held);
  return r;
}

std::string HexPictureDocument(const std::string &png) {
  static const char kDigits[] = "0123456789abcdef";
  std::string document = "{\\rtf1\\ansi\\deff0{\\*\\shppict{\\pict\\picw1\\pngblip\n";
  for (size_t k = 0; k < png.size(); ++k) {
    document += kDigits[static_cast<unsigned char>(png[k]) >> 4];
    document += kDigits[static_cast<unsigned char>(png[k]) & 15];
    if (k % 64 == 63) document += '\n';
  }
  return document + "}}\\par}";
}

void RequireRoundTrip(const uint8_t *data, size_t size) {
  if (size == 0) return;
  // A marker in front and a non-zero byte at the end: the length is then
  // the shortest the picture allows, the one the reader takes.
  const std::string payload = std::string(documents::kContainerMarker) +
                              std::string(reinterpret_cast<const char *>(data + 1), size - 1) + '\x01';
  const auto n = static_cast<uint32_t>(payload.size());
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(n);
  const int32_t foreground = 0x3366CC, background = 0xF0F0F0;
  std::string image(static_cast<size_t>(g.fileBytes), '\0');
  codecs::BMPWrite(payload.data(), n, foreground, background, &image[0]);

  // The PNG rows top-down; swapped, the palette is stored the other way round
  // with every bit flipped, as some writers do.
  const bool swapped = (data[0] & 1) != 0;
  const size_t rowBytes = g.width / 8;
  std::string filtered;
  for (uint32_t y = 0; y < g.height; ++y) {
    filtered += '\0';
    for (size_t k = 0; k < rowBytes; ++k) {
      const char bits = image[codecs::kBMPPixelOffset + (g.height - 1 - y) * rowBytes + k];
      filtered += swapped ? static_cast<char>(~bits) : bits;
    }
  }
  const std::string background3("\xF0\xF0\xF0", 3), foreground3("\xCC\x66\x33", 3);  // RGB of 0x00BBGGRR
  const std::string palette = swapped ? foreground3 + background3 : background3 + foreground3;
  const std::string png = fuzz::WritePng(g.width, g.height, 1, 3, palette, filtered);
  const std::string odt = fuzz::WriteZip({{"mimetype", "application/vnd.oasis.opendocument.text", false},
                                          {"Thumbnails/thumbnail.png", "not this one", false},
                                          {"Pictures/100000.png", png, true}});
  for (const std::string &document : {png, odt, HexPictureDocument(png)}) {
    const Recovered r = Recover(document, (data[0] & 2) ? "password" : nullptr);
    FUZZ_REQUIRE(r.code == 0 && r.image == image);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string document(reinterpret_cast<const char *>(data), size);
  Recover(document, nullptr);
  Recover(document, "password");
  RequireRoundTrip(data, size);
  return 0;
}
