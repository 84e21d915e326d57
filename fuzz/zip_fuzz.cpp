// Fuzzes the ZIP directory reader with arbitrary archives: every member it
// lists lies inside the bytes, extraction stays within a buffer of exactly
// the stated size and checks the CRC; the input stored and deflated in a
// sound archive comes back exactly.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "documents/inflate.h"
#include "documents/zip_reader.h"
#include "fuzz_check.h"
#include "picture_writers.h"

namespace {

using documents::ZipMember;
using documents::ZipStatus;

void RequireRoundTrip(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::string zip = fuzz::WriteZip({{"Pictures/a.bmp", input, false}, {"word/media/b.png", input, true}});
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[zip.size()]);
  std::memcpy(bytes.get(), zip.data(), zip.size());
  std::vector<ZipMember> members;
  FUZZ_REQUIRE(documents::ZipReadDirectory(bytes.get(), zip.size(), &members) == ZipStatus::kOk);
  FUZZ_REQUIRE(members.size() == 2 && members[0].name == "Pictures/a.bmp" && members[1].name == "word/media/b.png");
  for (const ZipMember &member : members) {
    FUZZ_REQUIRE(member.size == size);
    std::unique_ptr<unsigned char[]> out(new unsigned char[size]);
    FUZZ_REQUIRE(documents::ZipExtract(bytes.get(), zip.size(), member, out.get()) == ZipStatus::kOk);
    FUZZ_REQUIRE(size == 0 || std::memcmp(out.get(), data, size) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<ZipMember> members;
  const ZipStatus listed = documents::ZipReadDirectory(data, size, &members);
  if (listed != ZipStatus::kOk) FUZZ_REQUIRE(members.empty());
  for (const ZipMember &member : members) {
    size_t offset = 0;
    if (documents::ZipMemberData(data, size, member, &offset) != ZipStatus::kOk) continue;
    FUZZ_REQUIRE(offset <= size && member.compressedSize <= size - offset);
    if (member.size > (1u << 22) || member.size > documents::MostInflated(member.compressedSize)) continue;
    // Exactly the stated size, so a write past it is an AddressSanitizer report.
    std::unique_ptr<unsigned char[]> out(new unsigned char[member.size]);
    if (documents::ZipExtract(data, size, member, out.get()) == ZipStatus::kOk) {
      FUZZ_REQUIRE(crc32(0, out.get(), member.size) == member.crc);
    }
  }
  RequireRoundTrip(data, size);
  return 0;
}
