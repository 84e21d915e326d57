// rtf.h -- the RTF document around a container image, and finding the image
// again in a document (ours or the editor's).
#ifndef PIXVEIL_RTF_H
#define PIXVEIL_RTF_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "codes.h"
#include "quendle.h"

namespace pixveil {

// The wrapper's pieces: the document up to the picture (with the warning
// text, or a new GUID in its place), the picture's keywords up to its first
// byte, and what follows the picture to the document's end.
std::string DocumentOpening(bool warningText);
std::string PictureOpening(int32_t imageLength);
std::string DocumentClosing();
// The whole document around an image. Null with the code that says why when
// it cannot be built.
ByteString WriteRtfDocument(const char *image, int32_t imageLength, bool warningText, ErrorCode *code);
// Finds the embedded bitmap in the first length bytes of an RTF text (or up
// to a zero byte): its offset and the \bin count. 1 when found, else 0.
int FindRtfPicture(const char *text, size_t length, long *offset, int32_t *count);

}  // namespace pixveil

#endif
