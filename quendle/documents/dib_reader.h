// dib_reader.h -- device-independent bitmaps into a reading: a BMP file, or
// a bare DIB (an info header, its colour table, then the bits) as a
// metafile's bitmap record and RTF's \dibitmap carry it. Uncompressed
// bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel are read, bottom-up or
// top-down, with the colour masks of BI_BITFIELDS at 16 and 32 bits;
// run-length and embedded JPEG or PNG bitmaps are refused. The colour table
// and every row must lie inside the bytes held.
#ifndef QUENDLE_DOCUMENTS_DIB_READER_H
#define QUENDLE_DOCUMENTS_DIB_READER_H

#include <cstddef>
#include <cstdint>

#include "documents/outcome.h"
#include "documents/picture_reading.h"

namespace documents {

// *recordedLength receives biSizeImage when the bitmap is one bit a pixel,
// else 0: for a container's own bitmap it is the data length.
ReadStatus ReadBmpFile(const unsigned char *bytes, size_t length, PictureReading *reading, uint32_t *recordedLength);
ReadStatus ReadDib(const unsigned char *bytes, size_t length, PictureReading *reading, uint32_t *recordedLength);

}  // namespace documents

#endif
