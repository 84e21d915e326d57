// threads.cpp (Linux) -- the idle scheduling class: any other thread that
// wakes on the processor takes it at once.
#include "platform/threads.h"

#include <sched.h>

namespace platform {

void RunOnlyWhenIdle() {
  sched_param parameters{};
  // Failing leaves the thread at the normal class, which only competes more.
  sched_setscheduler(0, SCHED_IDLE, &parameters);
}

}  // namespace platform
