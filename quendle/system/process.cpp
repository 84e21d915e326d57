// process.cpp -- the calling process: its identifier, and pausing its thread.
#include <cstdint>

#include "platform/localtime.h"
#include "platform/sysinfo.h"
#include "quendle.h"

QUENDLE_API int32_t QCALL GetPID(void) { return static_cast<int32_t>(platform::CurrentProcessId()); }

QUENDLE_API void QCALL WinSleep(int16_t milliseconds) {
  if (milliseconds > 0) platform::SleepMilliseconds(static_cast<uint32_t>(milliseconds));
}
