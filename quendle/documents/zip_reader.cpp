// zip_reader.cpp -- a ZIP archive's central directory and members.
#include "documents/zip_reader.h"

#include <cstring>
#include <new>

#include "common/little_endian.h"
#include "documents/inflate.h"

namespace documents {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;        // "PK\5\6"
constexpr uint32_t kDirectorySignature = 0x02014B50;  // "PK\1\2"
constexpr uint32_t kLocalSignature = 0x04034B50;      // "PK\3\4"
constexpr uint32_t kZip64EndLocator = 0x07064B50;     // "PK\6\7"
// These are the fixed parts of the end record, a directory entry and a local header, before their
// variable-length name, extra and comment fields.
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMostCommentLength = 0xFFFF;
constexpr uint16_t kEncryptedFlag = 0x0001;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// The end record nearest the end whose comment ends within the bytes.
bool FindEndRecord(const unsigned char *bytes, size_t length, size_t *at) {
  // The scan runs backward from the last place an end record could start, down to 65535 bytes
  // before it (the largest comment), and covers both bounds. The first match is therefore the one
  // nearest the end. A signature whose stated comment would run past the bytes is passed over.
  if (length < kEndRecordSize) return false;
  const size_t last = length - kEndRecordSize;
  const size_t first = last > kMostCommentLength ? last - kMostCommentLength : 0;
  for (size_t p = last + 1; p-- > first;) {
    if (common::ReadLittleEndian32(bytes + p) == kEndSignature && p + kEndRecordSize + common::ReadLittleEndian16(bytes + p + 20) <= length) {
      *at = p;
      return true;
    }
  }
  return false;
}

}  // namespace

ZipStatus ZipReadDirectory(const unsigned char *bytes, size_t length, std::vector<ZipMember> *members) {
  members->clear();
  size_t end = 0;
  if (!bytes || !FindEndRecord(bytes, length, &end)) return ZipStatus::kNotZip;
  const unsigned char *record = bytes + end;
  const uint16_t entries = common::ReadLittleEndian16(record + 10);
  const uint32_t directorySize = common::ReadLittleEndian32(record + 12);
  const uint32_t directoryOffset = common::ReadLittleEndian32(record + 16);
  // ZIP64 archives mark the fields they cannot hold with all ones and keep
  // the real values in a record of their own.
  if (end >= 20 && common::ReadLittleEndian32(record - 20) == kZip64EndLocator) return ZipStatus::kUnsupported;
  if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
    return ZipStatus::kUnsupported;
  }
  // The disk numbers at offsets 4 and 6 must be 0, and the entries on this disk (offset 8) must
  // equal the total.
  if (common::ReadLittleEndian16(record + 4) != 0 || common::ReadLittleEndian16(record + 6) != 0 || common::ReadLittleEndian16(record + 8) != entries) {
    return ZipStatus::kUnsupported;  // spanned over several disks
  }
  // The directory must lie wholly before the end record. 64-bit sums keep offset plus size from
  // wrapping.
  if (uint64_t{directoryOffset} + directorySize > end) return ZipStatus::kDamaged;
  // Each entry takes at least 46 bytes, so the count is bounded by the directory size before
  // reserve. For example, 3 entries need at least 138 bytes.
  if (uint64_t{entries} * kDirectoryEntrySize > directorySize) return ZipStatus::kDamaged;
  // The list is handed over only whole: a damaged entry leaves none.
  std::vector<ZipMember> listed;
  try {
    listed.reserve(entries);
    size_t p = directoryOffset;
    const size_t directoryEnd = size_t{directoryOffset} + directorySize;
    for (uint32_t k = 0; k < entries; ++k) {
      // The fixed part is bounded first, then the whole entry once its lengths are read. p never
      // passes directoryEnd, so the subtractions cannot wrap.
      if (directoryEnd - p < kDirectoryEntrySize) return ZipStatus::kDamaged;
      const unsigned char *entry = bytes + p;
      if (common::ReadLittleEndian32(entry) != kDirectorySignature) return ZipStatus::kDamaged;
      const size_t nameLength = common::ReadLittleEndian16(entry + 28);
      const size_t extraLength = common::ReadLittleEndian16(entry + 30);
      const size_t commentLength = common::ReadLittleEndian16(entry + 32);
      const size_t entryLength = kDirectoryEntrySize + nameLength + extraLength + commentLength;
      if (directoryEnd - p < entryLength) return ZipStatus::kDamaged;
      ZipMember member;
      member.flags = common::ReadLittleEndian16(entry + 8);
      member.method = common::ReadLittleEndian16(entry + 10);
      member.crc = common::ReadLittleEndian32(entry + 16);
      member.compressedSize = common::ReadLittleEndian32(entry + 20);
      member.size = common::ReadLittleEndian32(entry + 24);
      member.localHeaderOffset = common::ReadLittleEndian32(entry + 42);
      // Only the name is kept from the variable part; the extra field and comment are stepped over
      // by their lengths.
      member.name.assign(reinterpret_cast<const char *>(entry + kDirectoryEntrySize), nameLength);
      listed.push_back(std::move(member));
      p += entryLength;
    }
  } catch (const std::bad_alloc &) {
    return ZipStatus::kNoMemory;
  }
  members->swap(listed);
  return ZipStatus::kOk;
}

ZipStatus ZipMemberData(const unsigned char *bytes, size_t length, const ZipMember &member, size_t *dataOffset) {
  // Encrypted members, methods other than stored and deflate, and sizes of all ones (the ZIP64
  // marker) are unsupported.
  if ((member.flags & kEncryptedFlag) != 0) return ZipStatus::kUnsupported;
  if (member.method != kStored && member.method != kDeflated) return ZipStatus::kUnsupported;
  if (member.compressedSize == 0xFFFFFFFF || member.size == 0xFFFFFFFF) return ZipStatus::kUnsupported;
  const size_t at = member.localHeaderOffset;
  // at is checked against length first, so length - at cannot wrap.
  if (at > length || length - at < kLocalHeaderSize) return ZipStatus::kDamaged;
  const unsigned char *local = bytes + at;
  if (common::ReadLittleEndian32(local) != kLocalSignature) return ZipStatus::kDamaged;
  const size_t nameLength = common::ReadLittleEndian16(local + 26);
  const size_t extraLength = common::ReadLittleEndian16(local + 28);
  const uint64_t start = uint64_t{at} + kLocalHeaderSize + nameLength + extraLength;
  if (start + member.compressedSize > length) return ZipStatus::kDamaged;
  // The local header's name must match the directory's. Its own size fields are not read; the
  // directory's sizes are used throughout.
  if (nameLength != member.name.size() || std::memcmp(local + kLocalHeaderSize, member.name.data(), nameLength) != 0) {
    return ZipStatus::kDamaged;
  }
  // A stored member must have equal compressed and uncompressed sizes, since its bytes are copied
  // as they are.
  if (member.method == kStored && member.compressedSize != member.size) return ZipStatus::kDamaged;
  *dataOffset = static_cast<size_t>(start);
  return ZipStatus::kOk;
}

// output must hold member.size bytes. Deflated data must inflate to exactly that size, and the CRC
// over the output must equal the directory's. On a mismatch output has already been written but
// kDamaged is returned.
ZipStatus ZipExtract(const unsigned char *bytes, size_t length, const ZipMember &member, unsigned char *output) {
  size_t offset = 0;
  const ZipStatus located = ZipMemberData(bytes, length, member, &offset);
  if (located != ZipStatus::kOk) return located;
  const unsigned char *data = bytes + offset;
  if (member.method == kStored) {
    if (member.size) std::memcpy(output, data, member.size);
  } else if (!InflateExactly(DeflateWrapping::kRaw, data, member.compressedSize, output, member.size)) {
    return ZipStatus::kDamaged;
  }
  return Crc32(0, output, member.size) == member.crc ? ZipStatus::kOk : ZipStatus::kDamaged;
}

}  // namespace documents
