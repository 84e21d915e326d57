// process.cpp (Windows) -- the command line exactly as the program received it.
#include "platform/process.h"

#include <windows.h>

namespace platform {

std::string ProcessCommandLine() {
  const char *line = GetCommandLineA();
  return line ? line : "";
}

}  // namespace platform
