// rtf_pictures.h -- the pictures of an RTF document. The whole document is
// scanned as RTF tokens (control words, groups, text), so that a \bin block
// is stepped over by its count and never read as text; each {\pict} group
// gives its format keyword and where its data lies: hexadecimal digits in
// the group's own text, or the bytes of a \bin block.
#ifndef QUENDLE_DOCUMENTS_RTF_PICTURES_H
#define QUENDLE_DOCUMENTS_RTF_PICTURES_H

#include <cstddef>
#include <string>
#include <vector>

#include "documents/outcome.h"

namespace documents {

enum class RtfPictureFormat {
  kPng,       // \pngblip
  kMetafile,  // \wmetafileN
  kBitmap,    // \wbitmapN (the container's own document holds a BMP file here)
  kDib,       // \dibitmapN
  kOther,     // JPEG, EMF and the rest: no container can be in them
};

struct RtfPicture {
  RtfPictureFormat format;
  bool binary;   // the data is raw bytes from a \bin block, else hexadecimal text
  size_t start;  // the data's first byte (or first digit) in the document
  size_t end;    // one past its last byte (or last digit)
};

bool HasRtfSignature(const char *text, size_t length);

// Every picture group with data, in document order. A \bin count running
// past the end of the document makes it damaged.
ReadStatus RtfPictures(const char *text, size_t length, std::vector<RtfPicture> *pictures);

// The picture's data bytes: a \bin block as it is, hexadecimal digits
// decoded (white space between them skipped). false for any other character
// among the digits or an odd number of them.
bool RtfPictureBytes(const char *text, const RtfPicture &picture, std::string *bytes);

}  // namespace documents

#endif
