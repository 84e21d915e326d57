// arguments.h -- the command line read into the run's settings.
#ifndef PIXVEIL_ARGUMENTS_H
#define PIXVEIL_ARGUMENTS_H

#include <cstddef>
#include <string>

#include "job.h"

namespace pixveil {

constexpr int kMaxPositional = 10;
constexpr size_t kMaxPassword = 256;

struct ToolOptions {
  ContainerOptions container;  // /BMP, /NC, /NM, /F, /B
  AskPolicy asking;            // /Y
  bool quiet = false;
  std::string password;
  bool decrypt = false;
  bool info = false;
  // The file pattern, the output directory, then any others (ignored); all
  // are counted, also beyond the tenth.
  const char *positional[kMaxPositional] = {};
  int positionalCount = 0;
  bool showHelp = false;
  bool showLibraryVersion = false;
};

// Reads the arguments (a leading "-" is taken as "/", in place). Stops at
// /? or /DLLVER, which the run acts on at once.
void ParseArguments(int argc, char **argv, ToolOptions *options);

// The mode a file's job runs in: /D wins over /I.
Mode ModeOf(const ToolOptions &options);

}  // namespace pixveil

#endif
