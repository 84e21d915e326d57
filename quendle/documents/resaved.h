// resaved.h -- a container's bitmap found again in a document that a word
// processor (or a picture program) has re-saved: a bitmap or PNG file, an
// ODT or DOCX package, or an RTF document. Each picture that may hold the
// container is read in turn until one gives the bitmap back; when none does,
// the outcome is the one that tells most about the container (see
// OutcomeWeight).
#ifndef QUENDLE_DOCUMENTS_RESAVED_H
#define QUENDLE_DOCUMENTS_RESAVED_H

#include <cstddef>
#include <cstdint>

#include "documents/container_picture.h"
#include "documents/outcome.h"

namespace documents {

// The values of ResavedToBMP's found[] entries.
enum class DocumentKind : int32_t { kNone = 0, kBitmap = 1, kPng = 2, kPackage = 3, kRtf = 4 };
enum class PictureKind : int32_t { kNone = 0, kBitmap = 1, kPng = 2, kMetafileBitmap = 3 };

// What the outcome is about: the document, and the picture it was decided
// on (its pixel size and colours as read, when it could be read).
struct Finding {
  DocumentKind document = DocumentKind::kNone;
  PictureKind picture = PictureKind::kNone;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t colours = 0;
  bool lengthSure = false;
};

Outcome RecoverContainer(const unsigned char *document, size_t length, const LengthKey &key, RecoveredBitmap *out,
                         Finding *finding);

}  // namespace documents

#endif
