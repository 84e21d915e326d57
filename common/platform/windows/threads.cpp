// threads.cpp (Windows) -- thread priorities: the idle priority, which runs a
// thread only when no thread of a higher priority is ready on the processor,
// and no boost on waking, which a woken thread otherwise gets for a while,
// enough to take the processor of a busy thread of the same priority.
#include "common/platform/threads.h"

#include <windows.h>

namespace common {

void RunOnlyWhenIdle() {
  // Failing leaves the thread at the normal priority, which only competes more.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
}

void DeferToBusyThreads() {
  // Failing leaves the thread as it was, which is only slower.
  SetThreadPriorityBoost(GetCurrentThread(), TRUE);
}

}  // namespace common
