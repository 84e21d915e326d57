// threads.h -- scheduling for the library's helper threads.
#ifndef QUENDLE_PLATFORM_THREADS_H
#define QUENDLE_PLATFORM_THREADS_H

namespace platform {

// Lets the calling thread run only on processor time nothing else in the
// system wants: a helper whose work is optional (the caller does it itself
// when the helper has not) must never delay the host's own threads.
void RunOnlyWhenIdle();

}  // namespace platform

#endif
