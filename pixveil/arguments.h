// arguments.h -- the command line read into the run's settings.
#ifndef PIXVEIL_ARGUMENTS_H
#define PIXVEIL_ARGUMENTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "job.h"

namespace pixveil {

constexpr size_t kMaxPassword = 256;

struct ToolOptions {
  ContainerOptions container;  // /BMP, /NC, /NM, /F, /B
  AskPolicy asking;            // /Y
  bool quiet = false;
  std::string password;
  bool passwordGiven = false;  // a /P switch, even one without a password
  std::string passwordFile;    // --password-file=<file>
  std::string inputName = "stdin";  // --name=<name>: standard input's stored name
  bool decrypt = false;
  bool info = false;
  // Every argument that is no switch, in order: the inputs (files or
  // patterns) and perhaps the output directory.
  std::vector<const char *> positional;
  bool showHelp = false;
  bool showVersion = false;  // the tool's and the library's
  bool showLibraryVersion = false;
  // An argument that was not understood, as it was typed, and why when its
  // value was the trouble; nothing after it was read.
  std::string refused;
  std::string refusedBecause;
};

// Reads the arguments. Stops at /? (or --help, -h), --version (-V) and
// /DLLVER, which the run acts on at once, and at the first argument that
// begins with "/" or "-" and is neither a switch nor (on Linux) a path: an
// unknown one, or a switch whose value is malformed.
void ParseArguments(int argc, char **argv, ToolOptions *options);

// The mode a file's job runs in: /D wins over /I.
Mode ModeOf(const ToolOptions &options);

}  // namespace pixveil

#endif
