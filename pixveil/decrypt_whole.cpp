// decrypt_whole.cpp -- decryption with the whole image in memory, for a
// library without the chunked exports: read the image, unwrap its data,
// decipher the payload, expand it when it is an RLE stream, write it.
#include <cstdio>

#include "container.h"
#include "decrypt.h"
#include "common/little_endian.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/strings.h"
#include "sink.h"

namespace pixveil {
namespace {

// The image's pixel data (the header and the payload): *dataLength bytes of
// *data. The image itself is freed once unwrapped.
ErrorCode ReadImageData(const OpenedContainer &c, OwnedString *data, int32_t *dataLength) {
  OwnedString image(os::NewByteString(nullptr, static_cast<uint32_t>(c.recorded)));
  if (!image) return kOutOfMemory;
  if (c.progress) Print("\xFE Reading file ...\n");
  if (std::fseek(c.file.get(), c.imageOffset, SEEK_SET) != 0) return kNothingDone;
  const size_t read = std::fread(image.get(), 1, static_cast<size_t>(c.recorded), c.file.get());
  // The file held the image when it was probed: reading less means it shrank.
  if (read < static_cast<size_t>(c.recorded)) return kReadMismatch;
  if (!ImageHoldsItsData(image.get(), c.recorded)) return kBitmapDamaged;
  if (BMPToString(image.get(), data->ref(), dataLength) == 0 || !*data) return kDecryptionFailure;
  return kOk;
}

// The RLE stream in the payload, expanded. The codec bounds a stream by its
// string's length prefix, and the payload lies inside the header-and-payload
// string: the four bytes in front of it are the name's or the filler's. So
// the stream goes to a string of its own; the data is freed at once, so the
// peak stays at the stream and its expansion.
ErrorCode Expand(OwnedString &data, const char *payload, long long payloadLength, OwnedString *expanded,
                 int32_t *expandedLength) {
  OwnedString stream(os::NewByteString(payload, static_cast<uint32_t>(payloadLength)));
  if (!stream) return kOutOfMemory;
  data.reset();
  if (RLECompressed(stream.get()) == 0) return kNotCompressed;
  // The stream's own count must lie within the payload it came in.
  const uint32_t count = common::ReadLittleEndian32(stream.get() + 4);
  if (count > static_cast<uint64_t>(payloadLength) - 8) return kDecompressionFailed;
  if (RLEUncompress(stream.get(), expanded->ref(), expandedLength) == 0 || !*expanded) return kDecompressionFailed;
  return kOk;
}

}  // namespace

ErrorCode DecryptWhole(const FileJob &job, const OpenedContainer &c, uint64_t *written) {
  const char *password = job.password.c_str();
  OwnedString data;
  int32_t dataLength = 0;
  ErrorCode code = ReadImageData(c, &data, &dataLength);
  if (code != kOk) return code;

  if (c.progress) Print("\xFE Decrypting ...\n");
  const long long payloadLength =
      static_cast<long long>(dataLength) - static_cast<long long>(kNameOffset + c.nameLength);
  if (dataLength > static_cast<int32_t>(data.size())) return kDecryptionFailure;
  if (payloadLength <= 0) return kNoPayload;
  char *payload = data.get() + kNameOffset + c.nameLength;
  if (!PayloadCipher(payload, static_cast<int32_t>(payloadLength), password)) return kDecryptionFailure;

  OwnedString expanded;
  const char *output = payload;
  size_t length = static_cast<size_t>(payloadLength);
  if (c.compression == kCompressionRle) {
    int32_t expandedLength = 0;
    code = Expand(data, payload, payloadLength, &expanded, &expandedLength);
    if (code != kOk) return code;
    output = expanded.get();
    length = static_cast<size_t>(expandedLength);
  }

  if (c.progress) Print("\xFE Saving file \"%s\" ...\n", VisibleName(c.outputPath).c_str());
  if (!c.named) return kUnknownFormat;
  code = WriteFileBytes(c.outputPath, job.name, output, length, job.detail);
  if (code == kOk) *written = length;
  return code;
}

}  // namespace pixveil
