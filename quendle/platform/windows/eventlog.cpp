// eventlog.cpp (Windows) -- one event through the platform's event log.
#include "platform/eventlog.h"

#include <windows.h>

namespace platform {

bool WriteEventLogEntry(const char *source, uint16_t type, uint32_t eventId, const char *first,
                        const char *second) {
  HANDLE log = RegisterEventSourceA(nullptr, source);
  if (!log) return false;
  const char *strings[2] = {first, second};
  BOOL reported = ReportEventA(log, type, 0, eventId, nullptr, 2, 0, strings, nullptr);
  // The error is saved before DeregisterEventSource can overwrite it, and it is put back only when
  // the report failed.
  DWORD error = GetLastError();
  DeregisterEventSource(log);
  if (!reported) SetLastError(error);
  return reported != FALSE;
}

}  // namespace platform
