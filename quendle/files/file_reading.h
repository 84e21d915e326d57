// file_reading.h -- reading an open file to the end of a buffer, shared by the
// whole-file reader and the string builder's temporary-file join.
#ifndef QUENDLE_FILES_FILE_READING_H
#define QUENDLE_FILES_FILE_READING_H

#include <cstdint>

#include "platform/files.h"

namespace files {

// Reads up to size bytes into buf, going on after short reads until the size
// is reached or the file ends. The count read, or -1 when a read failed.
int64_t ReadFully(platform::OpenedFile *file, char *buf, uint32_t size);

}  // namespace files

#endif
