// eventlog.h -- the seam to the platform's event log. Linux has none: the
// call fails with ERROR_CALL_NOT_IMPLEMENTED (120) recorded for GetError.
#ifndef QUENDLE_PLATFORM_EVENTLOG_H
#define QUENDLE_PLATFORM_EVENTLOG_H

#include <cstdint>

namespace platform {

// Registers the source on the local machine, reports one event of the given
// type and identifier (category 0, no user, no binary data) with two
// insertion texts, and deregisters the source. True when the report succeeded.
bool WriteEventLogEntry(const char *source, uint16_t type, uint32_t eventId, const char *first,
                        const char *second);

}  // namespace platform

#endif
