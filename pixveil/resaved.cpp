// resaved.cpp -- a re-saved document's picture back into the container's
// bitmap through the library's ResavedToBMP, held in a temporary file that
// the ordinary bitmap paths then read.
#include "resaved.h"

#include <cstdio>
#include <string>

#include "common/little_endian.h"
#include "container.h"
#include "output.h"
#include "owned_string.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/streams.h"
#include "report.h"
#include "rtf.h"
#include "streaming.h"

namespace pixveil {
namespace {

using ResavedToBmpExport = int32_t(QCALL *)(const char *document, const char *password, const char *tableKey,
                                            ByteString *result, int32_t *found);

// Looked up by name: a library without it leaves re-saved documents what
// they were before, files that are not encrypted.
ResavedToBmpExport ResavedExport() {
  static const auto bound = reinterpret_cast<ResavedToBmpExport>(os::LibraryExport("ResavedToBMP"));
  return bound;
}

// The library's failures (quendle.h).
enum ResavedCode : int32_t {
  kResavedNotADocument = 1,
  kResavedNoPicture = 2,
  kResavedPictureScaled = 3,
  kResavedPictureRecoloured = 4,
  kResavedPictureCropped = 5,
  kResavedPictureDamaged = 6,
  kResavedPictureRefused = 7,
  kResavedOutOfMemory = 8,
};

const char *DocumentKindName(int32_t kind) {
  switch (kind) {
    case 1: return "BMP picture";
    case 2: return "PNG picture";
    case 3: return "ODT or DOCX package";
    case 4: return "RTF document";
    default: return "document";
  }
}

const char *PictureKindName(int32_t kind) {
  switch (kind) {
    case 1: return "BMP";
    case 2: return "PNG";
    case 3: return "metafile bitmap";
    default: return "";
  }
}

std::string PixelSize(const int32_t *found) {
  return std::to_string(found[QRESAVED_FOUND_WIDTH]) + " x " + std::to_string(found[QRESAVED_FOUND_HEIGHT]) +
         " pixels";
}

// "its PNG picture (64 x 96 pixels)", or the document itself when no
// picture was read.
std::string WhatWasRead(const int32_t *found) {
  if (found[QRESAVED_FOUND_PICTURE] == 0) return std::string("the ") + DocumentKindName(found[QRESAVED_FOUND_DOCUMENT]);
  return std::string("its ") + PictureKindName(found[QRESAVED_FOUND_PICTURE]) + " picture (" + PixelSize(found) + ")";
}

std::string ColourCount(int32_t colours) {
  return colours >= 256 ? "256 or more colours" : std::to_string(colours) + " colours";
}

// The tool's code for the library's failure, with the reason the message
// gives; notFound where the file is simply no re-saved container.
ErrorCode FailureCode(int32_t code, const int32_t *found, ErrorCode notFound, std::string *reason) {
  const int32_t document = found[QRESAVED_FOUND_DOCUMENT];
  switch (code) {
    case kResavedPictureScaled:
      *reason = WhatWasRead(found) + " shows the container's bits enlarged or resampled; a container's bitmap has "
                "one pixel per bit";
      return kResavedScaled;
    case kResavedPictureRecoloured:
      *reason = WhatWasRead(found) + " has " + ColourCount(found[QRESAVED_FOUND_COLOURS]) +
                "; a container's bitmap has 2";
      return kResavedRecoloured;
    case kResavedPictureCropped:
      *reason = WhatWasRead(found) + " holds only part of a container's bitmap";
      return kResavedCropped;
    case kResavedNoPicture:
      // A lone picture that holds no container is just not encrypted; a
      // package or RTF document is read only for the picture it lost.
      if (document != 3 && document != 4) return notFound;
      if (found[QRESAVED_FOUND_PICTURE] == 0)
        *reason = std::string("the ") + DocumentKindName(document) + " has no picture";
      else
        *reason = WhatWasRead(found) + " is not a container's bitmap";
      return kResavedNoContainer;
    case kResavedPictureRefused:
      *reason = WhatWasRead(found) +
                " is stored in a way that is not read (interlaced PNG, compressed BMP, ZIP64 or encrypted package)";
      return kResavedRefusedKind;
    case kResavedOutOfMemory: return kOutOfMemory;
    case kResavedNotADocument: return notFound;
    default:
      *reason = WhatWasRead(found) + " cannot be read";
      return kResavedDamaged;
  }
}

// A re-saved picture records no data length, and its rows' zero padding
// leaves the end of the data open by a few bytes; the library settles it
// only for a run-length payload. The header's recorded size, deciphered
// with the password, settles it for any payload: a size that ends within
// the picture's rows, past the length taken, extends the data by the zero
// bytes the picture held there. Any other size is left to the probe, which
// holds it against the bitmap as always.
void ExtendToRecordedSize(std::string *bitmap, const std::string &password) {
  if (password.empty() || bitmap->size() < kBitmapDataOffset + kFixedHeaderLength) return;
  const char *bytes = bitmap->data();
  if (std::string(bytes + kBitmapDataOffset, kMarkerLength) != std::string(kHeaderMarker, kMarkerLength)) return;
  const uint64_t width = common::ReadLittleEndian32(bytes + 18);
  const uint64_t height = common::ReadLittleEndian32(bytes + 22);
  const uint64_t rowsEnd = kBitmapDataOffset + (width + 31) / 32 * 4 * height;
  const int32_t recorded = DecipherRecordedSize(bytes + kBitmapDataOffset + kRecordedSizeOffset, password.c_str());
  if (recorded <= 0 || static_cast<uint64_t>(recorded) <= bitmap->size() || static_cast<uint64_t>(recorded) > rowsEnd)
    return;
  bitmap->resize(static_cast<size_t>(recorded), '\0');
  common::WriteLittleEndian32(&(*bitmap)[2], static_cast<uint32_t>(recorded));
  common::WriteLittleEndian32(&(*bitmap)[34], static_cast<uint32_t>(recorded - kBitmapDataOffset));
}

}  // namespace

ResavedInput::~ResavedInput() {
  if (held_) os::ReleaseTemporaryFile(handle_);
}

bool ResavedInput::Hold(const std::string &bitmap) {
  held_ = os::HoldInTemporaryFile(bitmap.data(), bitmap.size(), &path_, &handle_);
  return held_;
}

bool ReadableAsItIs(const char *path) {
  InputFile file(os::OpenFile(path, "rb"));
  if (!file) return true;
  ProbeBytes probe;
  if (ReadProbe(file.get(), /*announce=*/false, &probe) != kOk) return true;
  long offset = 0;
  int32_t count = 0;
  return LooksLikeBitmap(probe.bytes.get(), probe.got) ||
         FindRtfPicture(probe.bytes.get(), probe.got, &offset, &count) != 0;
}

ErrorCode RecoverResavedBitmap(FileJob *job, ErrorCode notFound, ResavedInput *input) {
  const ResavedToBmpExport recover = ResavedExport();
  if (!recover) return notFound;
  OwnedString document(os::ReadWholeFile(job->inputPath.c_str()));
  if (!document) return notFound;
  OwnedString bitmap;
  const int32_t code =
      recover(document.get(), job->password.c_str(), kTableKey, bitmap.ref(), input->found);
  document.reset();
  if (code != 0 || !bitmap) {
    std::string reason;
    const ErrorCode failure = FailureCode(code, input->found, notFound, &reason);
    if (failure != notFound && job->detail) *job->detail = ProblemDetail{job->name, reason};
    return failure;
  }
  std::string bytes(bitmap.get(), bitmap.size());
  bitmap.reset();
  if (input->found[QRESAVED_FOUND_LENGTH_SURE] == 0) ExtendToRecordedSize(&bytes, job->password);
  if (!input->Hold(bytes)) {
    if (job->detail) *job->detail = ProblemDetail{job->name, ProblemReason(os::LastFileProblem())};
    return kResavedCannotHold;
  }
  input->documentPath = job->inputPath;
  job->inputPath = input->Path();
  return kOk;
}

ErrorCode ProbeResavedContainer(FileJob *job, ResavedInput *input, OpenedContainer *container) {
  ErrorCode code = RecoverResavedBitmap(job, kNotEncrypted, input);
  if (code != kOk) return code;
  *container = OpenedContainer{};
  code = ProbeContainer(*job, container);
  if (code == kOk && container->named && !IsStandardStream(container->outputPath) &&
      os::SameFile(container->outputPath.c_str(), input->documentPath.c_str()))
    return kWouldReplaceContainer;
  return code;
}

void ShowResavedFinding(const ResavedInput &input) {
  const int32_t *found = input.found;
  const int32_t document = found[QRESAVED_FOUND_DOCUMENT];
  std::string where = std::string(PictureKindName(found[QRESAVED_FOUND_PICTURE])) + " picture";
  if (document == 3 || document == 4) where += std::string(" in an ") + DocumentKindName(document);
  Print("\xFE Re-saved document:      %s, %s\n\n", where.c_str(), PixelSize(found).c_str());
}

}  // namespace pixveil
