// container.h -- the encrypted container shared with the Notewell editor: a
// two-colour bitmap whose pixel data is the Notewell header followed by the
// enciphered payload, stored as a .bmp file or inside an RTF document.
#ifndef PIXVEIL_CONTAINER_H
#define PIXVEIL_CONTAINER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "codes.h"
#include "quendle.h"

namespace pixveil {

// Header layout, offsets from the first byte of the bitmap's pixel data.
constexpr char kHeaderMarker[] = ".D9Yc3Batg19q";
constexpr size_t kMarkerLength = 13;
constexpr size_t kRecordedSizeOffset = 13;
constexpr size_t kVersionOffset = 17;
constexpr size_t kCompressionOffset = 18;
constexpr size_t kFormatOffset = 19;
constexpr size_t kNameLengthOffset = 20;
constexpr size_t kFillerOffset = 21;
constexpr size_t kNameOffset = 25;
constexpr size_t kFixedHeaderLength = 25;
constexpr size_t kMaxNameLength = 255;

constexpr uint8_t kHeaderVersion = 1;
constexpr uint8_t kCompressionNone = 0;
constexpr uint8_t kCompressionRle = 1;
constexpr uint8_t kFormatInSituRtf = 1;
constexpr uint8_t kFormatAttachment = 2;

// The payload cipher: table mode, its table started from the tool's fixed
// key. Every container depends on both.
constexpr int16_t kPayloadCipherMode = -1;
constexpr char kTableKey[] = "580764105573";

// Files above this size get progress lines.
constexpr int32_t kLargeFileSize = 10485760;
// The bitmap's headers and palette in front of the pixel data.
constexpr size_t kBitmapDataOffset = 62;
// How much of a file is read to find and check the header.
constexpr size_t kProbeSize = 10240;

// Header cipher: one field enciphered (or deciphered) in place by itself.
bool HeaderCipher(char *field, int32_t length, const char *password);
// Payload cipher: the whole payload at once.
bool PayloadCipher(char *payload, int32_t length, const char *password);

// Position of the first header marker that starts within length bytes
// (positions 0 to length - 14), or -1.
long FindHeaderMarker(const char *data, size_t length);
// The recorded size field (4 bytes) deciphered and read little-endian; 0
// for an empty password.
int32_t DecipherRecordedSize(const char *field, const char *password);
// The stored name: deciphered, up to its first zero byte.
std::string DecipherName(const char *field, size_t length, const char *password);

// The header of an attachment for a payload of payloadLength bytes: marker,
// recorded size (a placeholder until SetRecordedSize or PatchRecordedSize),
// version, compression, format, name length, filler and enciphered name.
// Null for a payload of less than a byte, an empty name or password.
ByteString BuildHeader(int32_t payloadLength, uint8_t compression, const char *fileName, const char *password);
// Writes the enciphered image length into a header's recorded-size field.
void SetRecordedSize(char *header, int32_t imageLength, const char *password);
// Writes the enciphered image length into the header inside a finished image.
void PatchRecordedSize(char *image, int32_t imageLength, const char *password);

// The first bytes of a file, where the header (and a document's picture
// keywords) must lie, followed by a zero byte.
struct ProbeBytes {
  std::unique_ptr<char[]> bytes;
  size_t got = 0;
};
// Reads up to kProbeSize bytes from the file's current position, saying
// "Analysing file ..." first when announce is set. kOk, kOutOfMemory, or
// kNothingDone when nothing could be read.
ErrorCode ReadProbe(std::FILE *file, bool announce, ProbeBytes *probe);
// True when the bytes begin with a bitmap's "BM" (either case).
bool LooksLikeBitmap(const char *bytes, size_t length);

// Writes count bytes to path, in place of any file there, through a Sink
// (sink.h): the file appears only when complete, a read-only target is
// refused and a replaced one keeps its permissions; "-" is standard output,
// where name is the file's. kOk, or the sink's code with *detail filled.
ErrorCode WriteFileBytes(const std::string &path, const std::string &name, const char *bytes, size_t count,
                         ProblemDetail *detail);

// The size of an input file as the pipelines judge it: 0 when there is no
// file (or a directory), -1 from 2 GiB on, which no container holds.
int32_t InputFileLength(const char *path);

// The decimal digits of n grouped by "," in threes.
std::string GroupDigits(long long n);

// The file's name without directory and last extension.
std::string BaseName(const std::string &path);

}  // namespace pixveil

#endif
