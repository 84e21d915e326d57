// wmf_bitmaps.h -- the bitmaps a Windows metafile's records carry. A word
// processor that stores a picture as a metafile (RTF's \wmetafile8) draws it
// with one bitmap record; the DIB inside that record holds the pixels. The
// records are walked by their stated sizes, each bounded by the bytes held.
#ifndef QUENDLE_DOCUMENTS_WMF_BITMAPS_H
#define QUENDLE_DOCUMENTS_WMF_BITMAPS_H

#include <cstddef>
#include <vector>

#include "documents/outcome.h"

namespace documents {

struct ByteSpan {
  size_t offset;
  size_t length;
};

bool HasMetafileHeader(const unsigned char *bytes, size_t length);

// The DIBs of the META_STRETCHDIB, META_DIBSTRETCHBLT and META_DIBBITBLT
// records, in the order drawn, up to the end-of-file record.
ReadStatus MetafileBitmaps(const unsigned char *bytes, size_t length, std::vector<ByteSpan> *bitmaps);

}  // namespace documents

#endif
