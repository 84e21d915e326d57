// streams.h -- standard input and output as the source and destination of a
// file's bytes: the input spooled whole to a temporary file first (so that
// its size is known before anything is written), the output written as it is.
#ifndef PIXVEIL_PLATFORM_STREAMS_H
#define PIXVEIL_PLATFORM_STREAMS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// Copies all of standard input into a temporary file that no other process
// can open by name (Linux: an unnamed file of mode 0600 in TMPDIR or /tmp;
// Windows: in the user's temporary folder, gone when the program ends), kept
// open until the program ends. *path is the name the tool's own file calls
// open it by. False when it could not be made or filled; LastFileProblem
// (platform/problems.h) says why.
bool SpoolStandardInput(std::string *path);

// Bytes kept in a temporary file made as the spooled input's is, open until
// ReleaseTemporaryFile(*handle) or the program's end; *path is the name the
// tool's own file calls open it by. False when it could not be made or
// filled; LastFileProblem says why.
bool HoldInTemporaryFile(const char *bytes, size_t count, std::string *path, intptr_t *handle);
void ReleaseTemporaryFile(intptr_t handle);

// Writes bytes to standard output exactly as they are (no line-end
// translation). False when they could not all be written; LastFileProblem
// says why.
bool WriteStandardOutput(const void *bytes, size_t count);

}  // namespace os

#endif
