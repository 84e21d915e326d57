// threads.cpp (Linux) -- scheduling classes: the idle class, whose thread any
// other thread that wakes takes the processor from at once, and the batch
// class, whose woken thread never preempts the one running where it is placed.
#include "common/platform/threads.h"

#include <sched.h>

namespace common {

void RunOnlyWhenIdle() {
  sched_param parameters{};
  // Failing leaves the thread at the normal class, which only competes more.
  sched_setscheduler(0, SCHED_IDLE, &parameters);
}

void DeferToBusyThreads() {
  sched_param parameters{};
  // Failing leaves the thread as it was, which is only slower.
  sched_setscheduler(0, SCHED_BATCH, &parameters);
}

}  // namespace common
