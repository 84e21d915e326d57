// unsupported.h (Linux) -- the error that services Linux lacks record, so a
// host's GetError tells "not available here" from a failed request.
#ifndef QUENDLE_PLATFORM_LINUX_UNSUPPORTED_H
#define QUENDLE_PLATFORM_LINUX_UNSUPPORTED_H

#include "platform/system.h"

namespace platform {

constexpr uint32_t kErrorCallNotImplemented = 120;  // ERROR_CALL_NOT_IMPLEMENTED

inline void RecordUnsupported() { RecordLastError(kErrorCallNotImplemented); }

}  // namespace platform

#endif
