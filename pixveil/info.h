// info.h -- the /I report: what a file's container header says, with the
// protected fields shown only when a password is given.
#ifndef PIXVEIL_INFO_H
#define PIXVEIL_INFO_H

#include "codes.h"
#include "job.h"

namespace pixveil {

// Prints the report on the job's input. kOk once printed, kFileNotFound (a
// line says so), kNothingDone for an empty or unreadable file,
// kOpenInputFailed, kOutOfMemory.
ErrorCode ShowFileInfo(const FileJob &job);

}  // namespace pixveil

#endif
