// picture_writers.h -- small writers of the formats the document readers
// take (PNG, ZIP), so that a fuzz target can wrap its input in a sound file
// and require the reader to give the input back.
#ifndef QUENDLE_FUZZ_PICTURE_WRITERS_H
#define QUENDLE_FUZZ_PICTURE_WRITERS_H

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline void PutBig32(std::string &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

inline void PutLittle(std::string &out, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>(value >> (8 * k)));
}

inline void PngChunk(std::string &png, const char *type, const std::string &data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  PutBig32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()), body.size())));
}

// Filters one row (bytesPerPixel as PNG counts it, at least 1) with filter
// type 0 to 4 against the previous unfiltered row, the filter byte first.
inline std::string FilterRow(uint8_t type, const std::string &row, const std::string &previous, size_t bytesPerPixel) {
  std::string out(1, static_cast<char>(type));
  for (size_t k = 0; k < row.size(); ++k) {
    const int x = static_cast<unsigned char>(row[k]);
    const int a = k >= bytesPerPixel ? static_cast<unsigned char>(row[k - bytesPerPixel]) : 0;
    const int b = static_cast<unsigned char>(previous[k]);
    const int c = k >= bytesPerPixel ? static_cast<unsigned char>(previous[k - bytesPerPixel]) : 0;
    int predicted = 0;
    if (type == 1) predicted = a;
    if (type == 2) predicted = b;
    if (type == 3) predicted = (a + b) / 2;
    if (type == 4) {
      const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
      predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    out.push_back(static_cast<char>(x - predicted));
  }
  return out;
}

// A non-interlaced PNG of the given rows, each already holding its filter
// byte; the palette (RGB triples) is written when not empty.
inline std::string WritePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                            const std::string &palette, const std::string &filteredRows) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBig32(header, width);
  PutBig32(header, height);
  header += static_cast<char>(depth);
  header += static_cast<char>(colourType);
  header += std::string(3, '\0');
  PngChunk(png, "IHDR", header);
  if (!palette.empty()) PngChunk(png, "PLTE", palette);
  uLongf packedLength = compressBound(filteredRows.size());
  std::string packed(packedLength, '\0');
  compress(reinterpret_cast<Bytef *>(&packed[0]), &packedLength, reinterpret_cast<const Bytef *>(filteredRows.data()),
           filteredRows.size());
  packed.resize(packedLength);
  PngChunk(png, "IDAT", packed);
  PngChunk(png, "IEND", "");
  return png;
}

// Raw deflate data (no zlib header), as ZIP members hold it.
inline std::string RawDeflate(const std::string &data) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef *>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

struct ZipInput {
  std::string name;
  std::string data;
  bool deflated;
};

// An archive of the members, in order, with a central directory.
inline std::string WriteZip(const std::vector<ZipInput> &members) {
  std::string zip, directory;
  for (const ZipInput &m : members) {
    const std::string stored = m.deflated ? RawDeflate(m.data) : m.data;
    const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(m.data.data()), m.data.size()));
    // From the flags to the extra field's length: the same in both records.
    std::string fields;
    PutLittle(fields, 0, 2);
    PutLittle(fields, m.deflated ? 8 : 0, 2);
    PutLittle(fields, 0, 4);
    PutLittle(fields, crc, 4);
    PutLittle(fields, static_cast<uint32_t>(stored.size()), 4);
    PutLittle(fields, static_cast<uint32_t>(m.data.size()), 4);
    PutLittle(fields, static_cast<uint32_t>(m.name.size()), 2);
    PutLittle(fields, 0, 2);
    const auto offset = static_cast<uint32_t>(zip.size());
    PutLittle(zip, 0x04034B50, 4);
    PutLittle(zip, 20, 2);
    zip += fields + m.name + stored;
    PutLittle(directory, 0x02014B50, 4);
    PutLittle(directory, 20, 2);
    PutLittle(directory, 20, 2);
    directory += fields;
    PutLittle(directory, 0, 2);  // comment length, disk, attributes
    PutLittle(directory, 0, 2);
    PutLittle(directory, 0, 2);
    PutLittle(directory, 0, 4);
    PutLittle(directory, offset, 4);
    directory += m.name;
  }
  const auto directoryOffset = static_cast<uint32_t>(zip.size());
  zip += directory;
  PutLittle(zip, 0x06054B50, 4);
  PutLittle(zip, 0, 4);
  PutLittle(zip, static_cast<uint32_t>(members.size()), 2);
  PutLittle(zip, static_cast<uint32_t>(members.size()), 2);
  PutLittle(zip, static_cast<uint32_t>(directory.size()), 4);
  PutLittle(zip, directoryOffset, 4);
  PutLittle(zip, 0, 2);
  return zip;
}

}  // namespace fuzz

#endif
