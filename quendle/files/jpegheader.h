// jpegheader.h -- the JPEG header walk behind JPEGHeader, over any byte
// source, so it can be driven from memory as well as from a file.
#ifndef QUENDLE_FILES_JPEGHEADER_H
#define QUENDLE_FILES_JPEGHEADER_H

#include <cstdint>

namespace files {

// Pulls up to len bytes from a source into buf: the count read, 0 at the
// end, -1 on failure.
using ReadChunk = int64_t (*)(void *source, uint8_t *buf, uint32_t len);

// The bytes a file must start with: start of image, a marker, and a JFIF or
// Exif identifier at offset 6.
constexpr uint32_t kJpegHeadLength = 12;
bool HasJpegSignature(const uint8_t head[kJpegHeadLength]);

// Reads a JPEG's head and walks its segments to the frame header. -1 when
// the head is a JFIF or Exif start, unless a frame header was found whose
// width or height is 0 or cannot be read; else 0. *width and *height get the
// frame's dimensions as far as they could be read, 0 otherwise.
int16_t ReadJpegHeader(ReadChunk read, void *source, uint16_t *width, uint16_t *height);

}  // namespace files

#endif
