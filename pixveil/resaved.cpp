// resaved.cpp -- a re-saved document's picture back into the container's
// bitmap through the library's ResavedToBMP, held in a temporary file that
// the ordinary bitmap paths then read.
#include "resaved.h"

#include <string>

#include "container.h"
#include "output.h"
#include "owned_string.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/streams.h"
#include "report.h"
#include "rtf.h"
#include "sink.h"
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

// "its PNG picture (64 x 96 pixels)", without the size when it was not
// read, or the document itself when no picture was.
std::string WhatWasRead(const int32_t *found) {
  if (found[QRESAVED_FOUND_PICTURE] == 0) return std::string("the ") + DocumentKindName(found[QRESAVED_FOUND_DOCUMENT]);
  std::string picture = std::string("its ") + PictureKindName(found[QRESAVED_FOUND_PICTURE]) + " picture";
  if (found[QRESAVED_FOUND_WIDTH] > 0 && found[QRESAVED_FOUND_HEIGHT] > 0) picture += " (" + PixelSize(found) + ")";
  return picture;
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
      *reason = WhatWasRead(found) + " shows the container's bits enlarged or resampled";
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
      // What the library refuses: interlaced PNG, compressed BMP pictures,
      // and ZIP64 or encrypted package members.
      if (found[QRESAVED_FOUND_PICTURE] == 2)
        *reason = WhatWasRead(found) + " is interlaced";
      else if (found[QRESAVED_FOUND_PICTURE] != 0)
        *reason = WhatWasRead(found) + " is compressed";
      else
        *reason = std::string("the ") + DocumentKindName(document) + " stores it as ZIP64 or encrypted";
      return kResavedRefusedKind;
    case kResavedOutOfMemory: return kOutOfMemory;
    case kResavedNotADocument: return notFound;
    case kResavedPictureDamaged:
    default:
      *reason = WhatWasRead(found) + " cannot be read";
      return kResavedDamaged;
  }
}

// Whether the file begins as one of the documents the library reads (a ZIP
// package, a PNG or BMP picture, an RTF document). Any other file, however
// large, is then not read whole only to be turned away.
bool BeginsAsADocument(const char *path) {
  InputFile file(os::OpenFile(path, "rb"));
  if (!file) return false;
  char start[5] = {};
  if (ReadFully(file.get(), start, sizeof start) != sizeof start) return false;
  const std::string opening(start, sizeof start);
  std::string lower = opening;
  for (char &c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return opening.compare(0, 4, "PK\x03\x04") == 0 || opening.compare(0, 4, "\x89PNG") == 0 ||
         LooksLikeBitmap(start, sizeof start) || lower == "{\\rtf";
}

}  // namespace

ResavedInput::~ResavedInput() {
  if (held_) os::ReleaseTemporaryFile(handle_);
}

bool ResavedInput::Hold(const char *bitmap, size_t length) {
  held_ = os::HoldInTemporaryFile(bitmap, length, &path_, &handle_);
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
  if (!recover || !BeginsAsADocument(job->inputPath.c_str())) return notFound;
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
  if (!input->Hold(bitmap.get(), bitmap.size())) {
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
