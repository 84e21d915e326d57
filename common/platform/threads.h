// threads.h -- how the helper threads of the library and of the tool are
// scheduled, so that they never slow the thread doing the main work.
#ifndef COMMON_PLATFORM_THREADS_H
#define COMMON_PLATFORM_THREADS_H

namespace common {

// Lets the calling thread run only on processor time nothing else in the
// system wants: a helper whose work is optional (the caller does it itself
// when the helper has not) must never delay the host's own threads.
void RunOnlyWhenIdle();

// Marks the calling thread as one that should not interrupt the program's
// busy thread when it wakes: it runs on a free processor, or waits for the
// busy thread's turn to end. The tool's reading and writing threads wake once
// per chunk; each time one took the cipher's processor instead, the cipher
// stood still for the length of a read or a write (measured on two
// processors: a tenth more wall time in about half the runs).
void DeferToBusyThreads();

}  // namespace common

#endif
