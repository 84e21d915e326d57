// decrypt.cpp -- probing a container (its header, the password, the output's
// name) and the way its payload is then read: streamed when the library can,
// else as a whole.
#include "decrypt.h"

#include <cstdio>
#include <string>

#include "container.h"
#include "common/little_endian.h"
#include "output.h"
#include "paths.h"
#include "platform/files.h"
#include "rtf.h"
#include "sink.h"

namespace pixveil {
namespace {

// Bytes [offset, offset + count) of the file: from the probe when it holds
// them, else read from the file. False when the file is shorter.
bool BytesAt(std::FILE *file, const ProbeBytes &probe, size_t offset, size_t count, std::string *out) {
  if (offset + count <= probe.got) {
    out->assign(probe.bytes.get() + offset, count);
    return true;
  }
  out->assign(count, '\0');
  if (count == 0) return true;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(&(*out)[0], 1, count, file) == count;
}

bool EndsInSeparator(const std::string &path) {
  if (path.empty()) return true;
  char last = path.back();
  if (last == '\\' || last == '/') return true;
  return path.size() == 2 && path[1] == ':';
}

ErrorCode OpenInput(const FileJob &job, OpenedContainer *c) {
  const char *path = job.inputPath.c_str();
  if (!os::PathExists(path)) return kFileNotFound;
  c->size = InputFileLength(path);
  if (c->size <= 0) return kNothingDone;
  c->progress = c->size > kLargeFileSize && !job.quiet;
  c->file.reset(os::OpenFile(path, "rb"));
  return c->file ? kOk : kOpenInputFailed;
}

// An RTF document with an embedded bitmap, whose image starts at the picture
// and is as long as the document says; or a bare bitmap, as long as the file.
ErrorCode FindImage(const ProbeBytes &probe, OpenedContainer *c, int32_t *imageSize) {
  long pictureOffset = 0;
  int32_t pictureCount = 0;
  if (FindRtfPicture(probe.bytes.get(), probe.got, &pictureOffset, &pictureCount)) {
    c->imageOffset = pictureOffset;
    *imageSize = pictureCount;
    return kOk;
  }
  if (!LooksLikeBitmap(probe.bytes.get(), probe.got)) return kNotEncrypted;
  c->imageOffset = 0;
  *imageSize = c->size;
  return kOk;
}

// The length of the image a bitmap's headers describe (its pixels' offset
// and its rows), or 0 when the probe does not hold them.
uint64_t DescribedImageLength(const ProbeBytes &probe) {
  if (probe.got < 30) return 0;
  const char *bitmap = probe.bytes.get();
  const uint64_t offset = common::ReadLittleEndian32(bitmap + 10);
  const uint64_t width = common::ReadLittleEndian32(bitmap + 18);
  const auto height = static_cast<int32_t>(common::ReadLittleEndian32(bitmap + 22));
  const uint64_t bitsPerPixel = static_cast<uint8_t>(bitmap[28]) | static_cast<uint8_t>(bitmap[29]) << 8;
  const uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  const uint64_t rows = height < 0 ? 0 - static_cast<int64_t>(height) : static_cast<uint64_t>(height);
  return offset + rowBytes * rows;
}

ErrorCode CutShort(const FileJob &job, long long present, long long expected) {
  if (job.detail)
    *job.detail = ProblemDetail{job.name, "only " + GroupDigits(present) + " of the image's " + GroupDigits(expected) +
                                              " bytes are there"};
  return kContainerCutShort;
}

// The header's fields, from the first marker in the probe. The recorded
// size must be the image's real size, or the password is wrong; unless a
// bare bitmap is shorter than the image both its headers and the password
// describe: then it was cut short.
ErrorCode ReadHeader(const FileJob &job, const ProbeBytes &probe, int32_t imageSize, OpenedContainer *c,
                     size_t *headerAt) {
  const long marker = FindHeaderMarker(probe.bytes.get(), probe.got);
  if (marker < 0) return kNoHeader;
  *headerAt = static_cast<size_t>(marker);
  std::string header;
  if (!BytesAt(c->file.get(), probe, *headerAt, kFixedHeaderLength, &header)) return kHeaderCutShort;
  c->recorded = DecipherRecordedSize(&header[kRecordedSizeOffset], job.password.c_str());
  c->compression = static_cast<uint8_t>(header[kCompressionOffset]);
  c->format = static_cast<uint8_t>(header[kFormatOffset]);
  c->nameLength = static_cast<uint8_t>(header[kNameLengthOffset]);
  if (c->recorded == imageSize) return kOk;
  if (c->imageOffset == 0 && c->recorded > imageSize &&
      static_cast<uint64_t>(c->recorded) == DescribedImageLength(probe))
    return CutShort(job, imageSize, c->recorded);
  return kWrongPassword;
}

// The attachment's stored name, deciphered; empty when there is none.
std::string AttachmentName(const FileJob &job, const ProbeBytes &probe, size_t headerAt, const OpenedContainer &c) {
  if (job.password.empty() || c.nameLength == 0) return std::string();
  std::string field;
  if (!BytesAt(c.file.get(), probe, headerAt + kNameOffset, c.nameLength, &field)) return std::string();
  return NameFromStored(DecipherName(field.data(), c.nameLength, job.password.c_str()));
}

// The output file: the editor's document under its own name, an attachment
// under its stored one. Only a plain name is used, so no container can place
// its output outside the output directory, nor in place of itself (or of
// another name of itself): that would destroy the only copy of what is
// being decrypted. A name with control characters (C0, DEL or C1, which a
// terminal may take for commands) is refused too.
ErrorCode NameOutput(const FileJob &job, const ProbeBytes &probe, size_t headerAt, OpenedContainer *c) {
  std::string path = job.outputDirectory;
  if (!EndsInSeparator(path)) path.push_back(os::kPathSeparator);
  c->named = true;
  if (c->format == kFormatInSituRtf) {
    path += BaseName(job.name) + "-Decrypted.rtf";
  } else if (c->format == kFormatAttachment) {
    const std::string name = AttachmentName(job, probe, headerAt, *c);
    if (HasControlCharacter(name) || !os::IsPlainFileName(name)) return kBadAttachmentName;
    if (!os::FitsAsFileName(job.outputDirectory, name)) return kNameTooLong;
    path += name;
  } else {
    c->named = false;
  }
  c->outputPath = path;
  // Written to standard output, the name has been checked but names no file.
  if (IsStandardStream(job.outputDirectory)) {
    c->outputPath = kStandardStream;
    return kOk;
  }
  if (c->named && os::SameFile(path.c_str(), job.inputPath.c_str())) return kWouldReplaceContainer;
  return kOk;
}

}  // namespace

ErrorCode ProbeContainer(const FileJob &job, OpenedContainer *c) {
  ProbeBytes probe;
  int32_t imageSize = 0;
  size_t headerAt = 0;
  ErrorCode code = OpenInput(job, c);
  if (code == kOk) code = ReadProbe(c->file.get(), c->progress, &probe);
  if (code == kOk) code = FindImage(probe, c, &imageSize);
  if (code == kOk) code = ReadHeader(job, probe, imageSize, c, &headerAt);
  if (code == kOk) code = NameOutput(job, probe, headerAt, c);
  return code;
}

ErrorCode DecryptContainer(const FileJob &job, const OpenedContainer &c, uint64_t *written) {
  if (c.recorded <= 0) return kNothingDone;
  const long long present = static_cast<long long>(c.size) - c.imageOffset;
  if (c.recorded > present) return CutShort(job, present, c.recorded);
  if (const StreamingExports *exports = Streaming()) return DecryptStreamed(*exports, job, c, written);
  return DecryptWhole(job, c, written);
}

void PrintWritten(const OpenedContainer &c, uint64_t written) {
  const std::string shown = IsStandardStream(c.outputPath) ? "standard output" : VisibleName(c.outputPath);
  SetAttribute(kSuccess);
  Print("\xFE Successfully wrote%s:\n  \"%s\" (%.2f Mb)\n", c.format == kFormatAttachment ? " attachment" : "",
        shown.c_str(), static_cast<double>(written) / 1048576.0);
  SetAttribute(kNormal);
}

bool ImageHoldsItsData(const char *image, int32_t length) {
  if (length < 55 || image[0] != 'B' || image[1] != 'M') return false;
  const uint32_t offBits = common::ReadLittleEndian32(image + 10);
  const uint32_t headerSize = common::ReadLittleEndian32(image + 14);
  const int32_t width = static_cast<int32_t>(common::ReadLittleEndian32(image + 18));
  const int32_t height = static_cast<int32_t>(common::ReadLittleEndian32(image + 22));
  const int32_t dataSize = static_cast<int32_t>(common::ReadLittleEndian32(image + 34));
  if (headerSize != 40 || offBits < 55 || width == 0 || height == 0 || dataSize <= 0) return false;
  return static_cast<uint64_t>(offBits) + static_cast<uint64_t>(dataSize) <= static_cast<uint64_t>(length);
}

}  // namespace pixveil
