// replace.h -- the one way the tool writes an output file: unseen until it is
// complete, then put in place of its target in one step. An interrupted or
// killed run leaves neither half a file nor a damaged target behind (the
// README says what the last instant before the final step can leave), and
// the target's permission bits carry over to the file that replaces it.
#ifndef PIXVEIL_PLATFORM_REPLACE_H
#define PIXVEIL_PLATFORM_REPLACE_H

#include <cstddef>

namespace os {

// An output file in the making.
struct Replacement;

// Starts the file that will become target. Whatever is at the target is
// replaced as it stands: a link is replaced, never what it leads to. Null
// when the target is a read-only file (replacing it is refused, as a plain
// open for writing would be), a directory or any other thing that is no
// file or link, or when nothing can be created in its directory.
Replacement *BeginReplacement(const char *target);
// Appends bytes; false when they could not all be written (the system's
// error, platform/problems.h, says why).
bool WriteReplacement(Replacement *replacement, const void *bytes, size_t count);
// Puts the finished file in place of the target. When it replaces a file,
// its data is on the device first, so a power cut leaves one version or the
// other, never neither. The file gets the permission bits the target had,
// without the set-user-ID, set-group-ID and sticky bits (a new file, or one
// that replaces a link, gets the default ones). On failure the target is as
// it was, and the system's error says why. The replacement is released
// either way.
bool CommitReplacement(Replacement *replacement);
// Drops an unfinished file without a trace.
void AbandonReplacement(Replacement *replacement);

// Interrupts (Ctrl-C, termination, hang-up) end the program at once, after
// removing whatever an unfinished replacement has on disk.
void InstallInterruptCleanup();

}  // namespace os

#endif
