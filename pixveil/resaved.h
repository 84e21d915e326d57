// resaved.h -- containers whose document a word processor has re-saved (as
// ODT, DOCX or RTF with a PNG or metafile picture). The library finds the
// container's bitmap again in the document; kept in a temporary file, the
// bitmap then stands for the job's input, so that it is decrypted or
// reported exactly as a bare bitmap container is.
#ifndef PIXVEIL_RESAVED_H
#define PIXVEIL_RESAVED_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "codes.h"
#include "decrypt.h"
#include "job.h"
#include "quendle.h"

namespace pixveil {

// The bitmap found in a re-saved document, in its temporary file for as
// long as the record lives.
class ResavedInput {
 public:
  ResavedInput() = default;
  ~ResavedInput();
  ResavedInput(const ResavedInput &) = delete;
  ResavedInput &operator=(const ResavedInput &) = delete;

  // Keeps the bitmap's bytes in a temporary file; false when it could not
  // be made or filled (LastFileProblem says why).
  bool Hold(const char *bitmap, size_t length);
  bool Held() const { return held_; }
  const std::string &Path() const { return path_; }
  // Whether the picture kept the data's exact length. Rows padded with zero
  // bytes hide where data that itself ends in zero bytes ended; the library
  // then takes the shortest length, which is right unless the enciphered
  // data ended in a zero byte.
  bool LengthSure() const { return found[QRESAVED_FOUND_LENGTH_SURE] != 0; }

  // What the library said of the picture (QRESAVED_FOUND_*).
  int32_t found[QRESAVED_FOUND_COUNT] = {};
  // The document's own path, which the job's input path stood for before.
  std::string documentPath;

 private:
  bool held_ = false;
  intptr_t handle_ = 0;
  std::string path_;
};

// Whether the file is a container the tool reads as it is (a bitmap, or an
// RTF document around one), judged by its first bytes as the probe judges
// them. A file that cannot be read counts as one: its own path reports why.
bool ReadableAsItIs(const char *path);

// Asks the library for the container's bitmap in the document at the job's
// input path and, when it gives one, holds it and points the job's input at
// it. kOk; notFound when the file is no document or no picture in a BMP or
// PNG file holds a container (nor when the library has no such export); or
// the code of the picture's fault, with the job's detail naming the file and
// what was found.
ErrorCode RecoverResavedBitmap(FileJob *job, ErrorCode notFound, ResavedInput *input);

// The decryption probe for a file that is no container as it is: the bitmap
// recovered, then probed as any bare bitmap. The stored name may not name
// the document itself either.
ErrorCode ProbeResavedContainer(FileJob *job, ResavedInput *input, OpenedContainer *container);

// The /I report's closing line: where the bitmap was found.
void ShowResavedFinding(const ResavedInput &input);

}  // namespace pixveil

#endif
