// report.h -- the messages of the per-file error codes.
#ifndef PIXVEIL_REPORT_H
#define PIXVEIL_REPORT_H

#include <string>

#include "codes.h"
#include "platform/problems.h"

namespace pixveil {

// "■ Error: " and the code's message in red, then back to normal. A code
// without a message prints "Unhandled Error <code>". The messages of codes
// from 27 on name the detail's subject and give its reason.
void PrintError(ErrorCode code, const ProblemDetail &detail = {});

// "■ " and a note on a file in the progress colour: no failure (a file
// passed over as empty, a length a re-saved picture did not keep).
void PrintNote(ErrorCode code, const ProblemDetail &detail);

// What the system's error means to the user, in a few words.
std::string ProblemReason(const os::FileProblem &problem);

}  // namespace pixveil

#endif
