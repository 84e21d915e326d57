// report.h -- the messages of the per-file error codes.
#ifndef PIXVEIL_REPORT_H
#define PIXVEIL_REPORT_H

#include "codes.h"

namespace pixveil {

// "■ Error: " and the code's message in red, then back to normal. A code
// without a message prints "Unhandled Error <code>".
void PrintError(ErrorCode code);

}  // namespace pixveil

#endif
