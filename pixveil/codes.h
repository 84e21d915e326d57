// codes.h -- the tool's two kinds of outcome: what became of one file (the
// driver prints each code but kOk as a message from one table, report.cpp),
// and what the whole run ended with (the program's exit code).
#ifndef PIXVEIL_CODES_H
#define PIXVEIL_CODES_H

#include <string>

namespace pixveil {

// What became of one file. Every stage of a pipeline reports in these codes.
enum ErrorCode : int {
  kOk = 0,
  kNothingDone = 1,
  kFileNotFound = 2,
  kOpenInputFailed = 3,
  kWriteFailed = 7,
  kOutOfMemory = 8,
  kUserCancelled = 10,
  kNotEncrypted = 11,
  kDecryptionFailure = 13,
  kHeaderFailed = 14,
  kBitmapFailed = 15,
  kWrongPassword = 16,
  kBadAttachmentName = 17,
  kNotCompressed = 18,
  kReadMismatch = 19,
  kDecompressionFailed = 20,
  kNoDiskSpace = 21,
  kWouldReplaceContainer = 25,
  kTooLarge = 26,
  // The messages from here on name the file, and most say why.
  kCannotOpenInput = 27,
  kCannotWriteOutput = 28,
  kContainerCutShort = 29,
  kEmptyFileSkipped = 30,  // a note, not a failure
  kCannotReadStandardInput = 31,
  kCannotWriteStandardOutput = 32,
  // A container's stored name, or its header, that cannot be used.
  kNameTooLong = 35,      // longer than a file name may be on this system
  kNoHeader = 36,         // no header marker where the header must lie
  kHeaderCutShort = 37,   // the file ends inside the header
  kBitmapDamaged = 38,    // the bitmap's own headers fail the codec's checks
  kNoPayload = 39,        // the data ends before anything follows the header
  kUnknownFormat = 40,    // a document format that names no output
  // A document a word processor re-saved, whose picture gives no container.
  kResavedScaled = 45,
  kResavedRecoloured = 46,
  kResavedCropped = 47,
  kResavedNoContainer = 48,
  kResavedDamaged = 49,
  kResavedRefusedKind = 50,
  kResavedCannotHold = 51,
  kResavedLengthGuessed = 52,  // a note, not a failure
};

// What a message needs beyond its code: the file (its name or path) and,
// where the system or the container said more, why.
struct ProblemDetail {
  std::string subject;
  std::string reason;
};

// What the run ended with.
enum ExitCode : int {
  kExitDone = 0,
  kExitNoPassword = 1,
  kExitNothingMatched = 2,
  kExitFilesFailed = 3,  // one or more files ended with an error code
  kExitCancelledAtProcess = 4,
  kExitShortPassword = 5,
  kExitArgumentRefused = 6,  // an argument not understood, or unusable
  kExitOldLibrary = 7,
  kExitNoOutputDirectory = 8,
  kExitNoPattern = 9,
  kExitCancelledDecrypting = 10,
  kExitCancelledEncrypting = 12,
};

}  // namespace pixveil

#endif
