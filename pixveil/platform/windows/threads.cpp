// threads.cpp (Windows) -- no boost on waking: a woken thread otherwise gets
// a raised priority for a while, enough to take the processor of the busy
// thread of the same priority.
#include "platform/threads.h"

#include <windows.h>

namespace os {

void DeferToBusyThreads() {
  // Failing leaves the thread as it was, which is only slower.
  SetThreadPriorityBoost(GetCurrentThread(), TRUE);
}

}  // namespace os
