// threads.h -- how the streaming pipelines' helper threads are scheduled.
#ifndef PIXVEIL_PLATFORM_THREADS_H
#define PIXVEIL_PLATFORM_THREADS_H

namespace os {

// Marks the calling thread as one that should not interrupt the program's
// busy thread when it wakes: it runs on a free processor, or waits for the
// busy thread's turn to end. The reading and writing threads wake once per
// chunk; each time one took the cipher's processor instead, the cipher
// stood still for the length of a read or a write (measured on two
// processors: a tenth more wall time in about half the runs).
void DeferToBusyThreads();

}  // namespace os

#endif
