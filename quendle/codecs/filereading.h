// filereading.h -- reading an open file to the end of a buffer, shared by the
// whole-file reader and the temporary-file join.
#ifndef QUENDLE_CODECS_FILEREADING_H
#define QUENDLE_CODECS_FILEREADING_H

#include <cstdint>

#include "platform/files.h"

namespace codecs {

// Reads up to size bytes into buf, going on after short reads until the size
// is reached or the file ends. The count read, or -1 when a read failed.
int64_t ReadFully(platform::OpenedFile *file, char *buf, uint32_t size);

}  // namespace codecs

#endif
