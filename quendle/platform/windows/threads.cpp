// threads.cpp (Windows) -- the idle priority: the thread runs only when no
// thread of a higher priority is ready on the processor.
#include "platform/threads.h"

#include <windows.h>

namespace platform {

void RunOnlyWhenIdle() {
  // Failing leaves the thread at the normal priority, which only competes more.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
}

}  // namespace platform
