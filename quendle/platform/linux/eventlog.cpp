// eventlog.cpp (Linux) -- there is no event log: every report fails.
#include "platform/eventlog.h"

#include "platform/linux/unsupported.h"

namespace platform {

bool WriteEventLogEntry(const char *, uint16_t, uint32_t, const char *, const char *) {
  RecordUnsupported();
  return false;
}

}  // namespace platform
