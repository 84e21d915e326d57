// replace.h -- the one way the tool writes an output file: unseen until it is
// complete, then put in place of its target in one step. An interrupted or
// killed run leaves neither half a file nor a damaged target behind, and the
// target's protection carries over to the file that replaces it.
#ifndef PIXVEIL_PLATFORM_REPLACE_H
#define PIXVEIL_PLATFORM_REPLACE_H

#include <cstddef>

namespace os {

// An output file in the making.
struct Replacement;

// Starts the file that will become target. Null when the target is a
// read-only file (replacing it is refused, as a plain open for writing would
// be), a directory, or when nothing can be created in its directory.
Replacement *BeginReplacement(const char *target);
// Appends bytes; false when they could not all be written.
bool WriteReplacement(Replacement *replacement, const void *bytes, size_t count);
// Puts the finished file in place of the target with the permission bits the
// target had (a new file gets the default ones). False when that failed, and
// the target is then as it was. The replacement is released either way.
bool CommitReplacement(Replacement *replacement);
// Drops an unfinished file without a trace.
void AbandonReplacement(Replacement *replacement);

// Interrupts (Ctrl-C, termination, hang-up) end the program at once, after
// removing whatever an unfinished replacement has on disk.
void InstallInterruptCleanup();

}  // namespace os

#endif
