// encrypt_whole.cpp -- encryption with the whole file in memory, for a
// library without the chunked exports: read, compress when it pays,
// encipher, add the header, wrap in a bitmap and save as .bmp or .rtf.
#include <cstdint>

#include "container.h"
#include "encrypt.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/files.h"
#include "rtf.h"

namespace pixveil {
namespace {

// The file's bytes, replaced by their RLE stream when compression is on and
// the stream is shorter.
ErrorCode ReadPayload(const FileJob &job, bool progress, const os::FileState &before, OwnedString *data,
                      int32_t *length, uint8_t *compression) {
  if (progress) Print("\xFE Reading file ...\n");
  data->reset(os::ReadWholeFile(job.inputPath.c_str()));
  if (!*data) return kNothingDone;
  // Bytes read from a file written over in place meanwhile would be
  // neither version of it.
  if (!InputUnchanged(job, before)) return kReadMismatch;
  *length = static_cast<int32_t>(data->size());
  *compression = kCompressionNone;
  if (progress) Print("\xFE Encrypting ...\n");
  if (!job.container.compress || RLECompressible(data->get()) == 0) return kOk;
  ByteString stream = nullptr;
  int32_t streamLength = 0;
  if (RLECompress(data->get(), &stream, &streamLength) != -1) return kOk;
  if (!stream) return kDecompressionFailed;
  *length = streamLength;
  *compression = kCompressionRle;
  data->reset(stream);
  return kOk;
}

// The enciphered payload behind its header, as a bitmap whose header records
// the bitmap's size. The payload is freed as soon as it is joined.
ErrorCode BuildImage(const FileJob &job, OwnedString &data, int32_t length, uint8_t compression, OwnedString *image,
                     int32_t *imageLength) {
  const char *password = job.password.c_str();
  if (!PayloadCipher(data.get(), length, password)) return kNothingDone;
  OwnedString joined(BuildHeader(length, compression, job.name.c_str(), password));
  if (!joined) return kHeaderFailed;
  ByteString withPayload = AddBinaryString(joined.ref(), data.get(), 0);
  if (!withPayload) return kOutOfMemory;
  joined.reset(withPayload);
  data.reset();
  if (StringToBMP(joined.get(), static_cast<int32_t>(joined.size()), image->ref(), imageLength,
                  job.container.foreground, job.container.background) == 0 ||
      !*image)
    return kBitmapFailed;
  PatchRecordedSize(image->get(), *imageLength, password);
  return kOk;
}

// The bitmap as it is, or the RTF document around it (the bitmap is freed
// once the document holds it).
ErrorCode SaveImage(const FileJob &job, OwnedString &image, int32_t imageLength, bool progress) {
  const std::string &outputPath = job.outputPath;
  if (job.container.bmpOutput) {
    if (progress) Print("\xFE Saving BMP file %s ...\n", VisibleName(outputPath).c_str());
    return WriteFileBytes(outputPath, job.name, image.get(), static_cast<size_t>(imageLength), job.detail);
  }
  ErrorCode code = kOk;
  OwnedString document(WriteRtfDocument(image.get(), imageLength, job.container.warningText, &code));
  if (!document) return code != kOk ? code : kOutOfMemory;
  image.reset();
  if (progress) Print("\xFE Saving RTF file %s ...\n", VisibleName(outputPath).c_str());
  return WriteFileBytes(outputPath, job.name, document.get(), document.size(), job.detail);
}

}  // namespace

ErrorCode EncryptWhole(const FileJob &job, bool progress, const os::FileState &before) {
  OwnedString data, image;
  int32_t length = 0, imageLength = 0;
  uint8_t compression = kCompressionNone;
  ErrorCode code = ReadPayload(job, progress, before, &data, &length, &compression);
  if (code == kOk) code = BuildImage(job, data, length, compression, &image, &imageLength);
  if (code == kOk) code = SaveImage(job, image, imageLength, progress);
  return code;
}

}  // namespace pixveil
