// process.h -- the process's own command line. Windows gives it as the
// program received it; Linux rebuilds it from /proc/self/cmdline, quoting
// each argument as the Windows runtime would need to read it back.
#ifndef QUENDLE_PLATFORM_PROCESS_H
#define QUENDLE_PLATFORM_PROCESS_H

#include <string>

namespace platform {

// The command line; empty when it cannot be read.
std::string ProcessCommandLine();

}  // namespace platform

#endif
