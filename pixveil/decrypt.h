// decrypt.h -- a container (a bare bitmap or an RTF document, ours or the
// editor's) back into the file it holds: first probed (its header read, the
// password checked, the output named), then, once the job goes on, read,
// deciphered and written. Every size the file states is held against what
// the file really holds before anything is allocated or read.
#ifndef PIXVEIL_DECRYPT_H
#define PIXVEIL_DECRYPT_H

#include <cstdint>
#include <string>

#include "codes.h"
#include "job.h"
#include "streaming.h"

namespace pixveil {

// What the probe found in a container, and where its contents go.
struct OpenedContainer {
  InputFile file;         // open from the probe to the job's end
  int32_t size = 0;       // the container file's size
  bool progress = false;  // a large file, and the run not quiet
  long imageOffset = 0;   // where the bitmap starts in the file
  int32_t recorded = 0;   // the image's length, as the header records it
  size_t nameLength = 0;
  uint8_t compression = 0;
  uint8_t format = 0;
  std::string outputPath;
  // A format that names no output leaves the path at the directory itself:
  // the file still goes through every check and fails only at the write.
  bool named = false;
};

// Opens the job's input, reads its header and checks the password against
// it, and names the output file. kOk, or the code that ends the job.
ErrorCode ProbeContainer(const FileJob &job, OpenedContainer *container);
// Reads the payload, deciphers and expands it, and writes the output file;
// *written receives its length.
ErrorCode DecryptContainer(const FileJob &job, const OpenedContainer &container, uint64_t *written);
// "Successfully wrote ...", the decrypted file's path and size.
void PrintWritten(const OpenedContainer &container, uint64_t written);

// The two ways DecryptContainer chooses between. Both check the bitmap's
// headers as the codec does before they trust its data length.
ErrorCode DecryptStreamed(const StreamingExports &x, const FileJob &job, const OpenedContainer &container,
                          uint64_t *written);
ErrorCode DecryptWhole(const FileJob &job, const OpenedContainer &container, uint64_t *written);

// The recorded data lies inside an image of length bytes: a lying size field
// is refused before it is used.
bool ImageHoldsItsData(const char *image, int32_t length);

}  // namespace pixveil

#endif
