// threads.cpp (Linux) -- batch scheduling: a woken batch thread never
// preempts the thread running on the processor it is placed on.
#include "platform/threads.h"

#include <sched.h>

namespace os {

void DeferToBusyThreads() {
  sched_param parameters{};
  // Failing leaves the thread as it was, which is only slower.
  sched_setscheduler(0, SCHED_BATCH, &parameters);
}

}  // namespace os
