// zip_reader.h -- the members of a ZIP archive (the package of an ODT or
// DOCX document), read from its central directory and bounded by the bytes
// really held. Only what such packages use is accepted: members stored or
// deflated, without encryption, and no ZIP64 sizes.
#ifndef QUENDLE_DOCUMENTS_ZIP_READER_H
#define QUENDLE_DOCUMENTS_ZIP_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace documents {

enum class ZipStatus {
  kOk,
  kNotZip,       // no end-of-directory record: not an archive
  kDamaged,      // a record lies outside the bytes or contradicts another
  kUnsupported,  // ZIP64, encryption or a compression other than stored and deflate
  kNoMemory,
};

struct ZipMember {
  std::string name;
  uint16_t flags;
  uint16_t method;  // 0 stored, 8 deflated
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
  uint32_t localHeaderOffset;
};

// Lists the members in the order of the central directory. An archive with
// a directory outside the bytes, or entries that run past it, is damaged.
ZipStatus ZipReadDirectory(const unsigned char *bytes, size_t length, std::vector<ZipMember> *members);

// Where a member's stored bytes lie: after its local header, which must
// agree with the directory's name and stay, with the data, inside the bytes.
ZipStatus ZipMemberData(const unsigned char *bytes, size_t length, const ZipMember &member, size_t *dataOffset);

// Copies or inflates a member into output, which holds member.size bytes,
// and checks its CRC-32.
ZipStatus ZipExtract(const unsigned char *bytes, size_t length, const ZipMember &member, unsigned char *output);

}  // namespace documents

#endif
