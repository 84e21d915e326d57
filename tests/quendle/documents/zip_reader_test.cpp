// ZIP reader: the members of a package Python's zipfile wrote come back
// exactly; each record broken in turn is refused as damaged or unsupported,
// within the archive's bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "documents/zip_reader.h"
#include "documents_support.h"
#include "reader_cases.h"

namespace {

using documents::ZipMember;
using documents::ZipStatus;
using documents_test::ExactBytes;
using documents_test::Get32;
using documents_test::kPackage;
using documents_test::Put16;
using documents_test::Put32;

// Offsets of the records in a package.
struct Layout {
  size_t end;        // the end-of-directory record
  size_t entries[2]; // the directory entries
  size_t locals[2];  // the local headers
};

Layout LayoutOf(const std::string &zip) {
  Layout l;
  // The end-of-directory record is found by its signature, searching from the end of the archive.
  // The directory's start offset is stored 16 bytes into that record.
  l.end = zip.rfind(std::string("PK\x05\x06", 4));
  size_t at = Get32(zip, l.end + 16);
  for (size_t &entry : l.entries) {
    entry = at;
    // Each directory entry is 46 fixed bytes plus the name, extra and comment lengths. Those are
    // 16-bit fields at 28, 30 and 32, which is why the 32-bit reads are masked to their low half.
    at += 46 + (Get32(zip, at + 28) & 0xFFFF) + (Get32(zip, at + 30) & 0xFFFF) + (Get32(zip, at + 32) & 0xFFFF);
  }
  // The local header's offset is stored at 42 in each directory entry. Only two entries are
  // walked, as kPackage has two members.
  for (int k = 0; k < 2; ++k) l.locals[k] = Get32(zip, l.entries[k] + 42);
  return l;
}

ZipStatus List(const std::string &zip, std::vector<ZipMember> *members) {
  const ExactBytes bytes(zip);
  return documents::ZipReadDirectory(bytes.data(), bytes.size(), members);
}

ZipStatus Extract(const std::string &zip, int which, std::string *content) {
  const ExactBytes bytes(zip);
  std::vector<ZipMember> members;
  const ZipStatus listed = documents::ZipReadDirectory(bytes.data(), bytes.size(), &members);
  if (listed != ZipStatus::kOk) return listed;
  size_t dataOffset = 0;
  // The member's data is located before extraction, so a bad local header is reported on its own
  // before any decompression runs.
  const ZipStatus located = documents::ZipMemberData(bytes.data(), bytes.size(), members[which], &dataOffset);
  if (located != ZipStatus::kOk) return located;
  // A buffer of exactly the stated size: writing past it trips AddressSanitizer.
  std::unique_ptr<unsigned char[]> out(new unsigned char[members[which].size]);
  const ZipStatus status = documents::ZipExtract(bytes.data(), bytes.size(), members[which], out.get());
  // The content is filled in even when extraction fails, so the callers rely on the status alone.
  content->assign(reinterpret_cast<const char *>(out.get()), members[which].size);
  return status;
}

// This gives 1024 bytes counting 0 to 255 four times, the content of the package's picture member.
std::string PictureBytes() {
  std::string bytes;
  for (int k = 0; k < 1024; ++k) bytes += static_cast<char>(k & 255);
  return bytes;
}

// The mimetype member is stored (method 0) and the picture is deflated (method 8), so both
// extraction paths are tested. The repeating picture bytes compress below their 1024-byte size.
TEST(ZipReader, ListsAndExtractsAStoredAndADeflatedMember) {
  std::vector<ZipMember> members;
  ASSERT_EQ(List(kPackage, &members), ZipStatus::kOk);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].name, "mimetype");
  EXPECT_EQ(members[0].method, 0);
  EXPECT_EQ(members[1].name, "Pictures/picture.bmp");
  EXPECT_EQ(members[1].method, 8);
  EXPECT_EQ(members[1].size, 1024u);
  EXPECT_LT(members[1].compressedSize, 1024u);
  std::string content;
  EXPECT_EQ(Extract(kPackage, 0, &content), ZipStatus::kOk);
  EXPECT_EQ(content, "application/vnd.oasis.opendocument.text");
  EXPECT_EQ(Extract(kPackage, 1, &content), ZipStatus::kOk);
  EXPECT_EQ(content, PictureBytes());
}

struct DirectoryCase {
  const char *name;
  std::function<void(std::string &, const Layout &)> edit;
  ZipStatus expected;
};

TEST(ZipReader, RefusesABrokenDirectory) {
  // The end-record fields edited are the disk number at 4, the two entry counts at 8 and 10, the
  // directory offset at 16 and the comment length at 20. Cutting the archive at end + 10 leaves
  // only part of the 22-byte record.
  const DirectoryCase cases[] = {
      {"no end record", [](std::string &z, const Layout &l) { z.resize(l.end + 10); }, ZipStatus::kNotZip},
      {"a comment past the end", [](std::string &z, const Layout &l) { Put16(z, l.end + 20, 1000); },
       ZipStatus::kNotZip},
      {"the directory past the end record",
       [](std::string &z, const Layout &l) { Put32(z, l.end + 16, static_cast<uint32_t>(l.end - 10)); },
       ZipStatus::kDamaged},
      {"more entries than the directory holds",
       [](std::string &z, const Layout &l) {
         // Both counts are raised to 5, while the directory holds only 2 entries.
         Put16(z, l.end + 8, 5);
         Put16(z, l.end + 10, 5);
       },
       ZipStatus::kDamaged},
      {"an entry without its signature", [](std::string &z, const Layout &l) { z[l.entries[1]] = 'Q'; },
       ZipStatus::kDamaged},
      {"a name running past the directory", [](std::string &z, const Layout &l) { Put16(z, l.entries[1] + 28, 900); },
       ZipStatus::kDamaged},
      {"several disks", [](std::string &z, const Layout &l) { Put16(z, l.end + 4, 1); }, ZipStatus::kUnsupported},
      {"ZIP64 counts", [](std::string &z, const Layout &l) {
         // 0xFFFF in both counts is the ZIP64 marker, so the archive is refused as unsupported
         // rather than damaged.
         Put16(z, l.end + 8, 0xFFFF);
         Put16(z, l.end + 10, 0xFFFF);
       },
       ZipStatus::kUnsupported},
      {"a ZIP64 locator in front of the end record",
       [](std::string &z, const Layout &l) { z.insert(l.end, std::string("PK\x06\x07", 4) + std::string(16, '\0')); },
       ZipStatus::kUnsupported},
  };
  // The layout is always measured on the unedited package, so every edit hits the field it names
  // even after an earlier change.
  for (const DirectoryCase &c : cases) {
    std::string zip = kPackage;
    c.edit(zip, LayoutOf(kPackage));
    std::vector<ZipMember> members;
    EXPECT_EQ(List(zip, &members), c.expected) << c.name;
    // A refused directory leaves the member list empty, so no caller can use a partial list.
    EXPECT_TRUE(members.empty()) << c.name;
  }
}

TEST(ZipReader, KeepsNoMembersOfADirectoryDamagedPartWay) {
  // Found by zip_fuzz: a sound entry, then one running past the directory.
  std::vector<ZipMember> members;
  // Here the first entry is sound and the second is not, yet the whole list is dropped.
  EXPECT_EQ(List(documents_test::ReadTestFile("fuzz_found/zip-entry-past-directory.zip"), &members),
            ZipStatus::kDamaged);
  EXPECT_TRUE(members.empty());
}

struct MemberCase {
  const char *name;
  int which;
  std::function<void(std::string &, const Layout &)> edit;
  ZipStatus expected;
};

TEST(ZipReader, RefusesABrokenMember) {
  // Directory-entry fields edited are the flags at 8 (bit 0 means encrypted), the method at 10,
  // the CRC at 16, the compressed size at 20, the full size at 24 and the local offset at 42. The
  // mimetype text is 39 bytes long, so a stored size of 38 disagrees. 1025 and 1023 fall on either
  // side of the picture's 1024. With no extra field, the deflate data starts 30 + 20 bytes after
  // the local header, past its fixed part and the 20-character name.
  const MemberCase cases[] = {
      {"encrypted", 1, [](std::string &z, const Layout &l) { Put16(z, l.entries[1] + 8, 1); }, ZipStatus::kUnsupported},
      {"bzip2", 1, [](std::string &z, const Layout &l) { Put16(z, l.entries[1] + 10, 12); }, ZipStatus::kUnsupported},
      {"ZIP64 sizes", 1, [](std::string &z, const Layout &l) { Put32(z, l.entries[1] + 24, 0xFFFFFFFF); },
       ZipStatus::kUnsupported},
      {"a local header past the end", 1,
       [](std::string &z, const Layout &l) { Put32(z, l.entries[1] + 42, static_cast<uint32_t>(z.size() - 10)); },
       ZipStatus::kDamaged},
      {"a local header without its signature", 1, [](std::string &z, const Layout &l) { z[l.locals[1]] = 'Q'; },
       ZipStatus::kDamaged},
      {"a local name that differs", 1, [](std::string &z, const Layout &l) { z[l.locals[1] + 30] = 'p'; },
       ZipStatus::kDamaged},
      {"data past the end", 1, [](std::string &z, const Layout &l) { Put32(z, l.entries[1] + 20, 0x7FFFFFF0); },
       ZipStatus::kDamaged},
      {"stored sizes that differ", 0, [](std::string &z, const Layout &l) { Put32(z, l.entries[0] + 24, 38); },
       ZipStatus::kDamaged},
      {"a wrong CRC", 1, [](std::string &z, const Layout &l) { z[l.entries[1] + 16] ^= 1; }, ZipStatus::kDamaged},
      {"a stored member's wrong CRC", 0, [](std::string &z, const Layout &l) { z[l.entries[0] + 16] ^= 1; },
       ZipStatus::kDamaged},
      {"a damaged deflate stream", 1, [](std::string &z, const Layout &l) { z[l.locals[1] + 30 + 20 + 2] ^= 0x7F; },
       ZipStatus::kDamaged},
      {"a size beyond the stream", 1, [](std::string &z, const Layout &l) { Put32(z, l.entries[1] + 24, 1025); },
       ZipStatus::kDamaged},
      {"a size short of the stream", 1, [](std::string &z, const Layout &l) { Put32(z, l.entries[1] + 24, 1023); },
       ZipStatus::kDamaged},
  };
  // Each case edits a fresh copy, and a failure at any stage of Extract (listing, locating or
  // extracting) is compared with the expected status.
  for (const MemberCase &c : cases) {
    std::string zip = kPackage;
    c.edit(zip, LayoutOf(kPackage));
    std::string content;
    EXPECT_EQ(Extract(zip, c.which, &content), c.expected) << c.name;
  }
}

}  // namespace
