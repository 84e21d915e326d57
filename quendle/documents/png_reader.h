// png_reader.h -- a PNG picture's rows into a reading. Every colour type and
// bit depth is read when the picture is not interlaced; interlaced pictures
// are refused (the word processors tried write none). Chunks are bounded by
// the bytes held and their CRCs checked; the image data must expand to
// exactly the rows the header states, and a header claiming more than the
// data could ever expand to is refused before anything is allocated.
#ifndef QUENDLE_DOCUMENTS_PNG_READER_H
#define QUENDLE_DOCUMENTS_PNG_READER_H

#include <cstddef>

#include "documents/outcome.h"
#include "documents/picture_reading.h"

namespace documents {

bool HasPngSignature(const unsigned char *bytes, size_t length);

ReadStatus ReadPng(const unsigned char *bytes, size_t length, PictureReading *reading);

}  // namespace documents

#endif
