// driver.h -- the whole run: the command line, the checks, the file loop and
// the exit code.
#ifndef PIXVEIL_DRIVER_H
#define PIXVEIL_DRIVER_H

namespace pixveil {

// The whole program; ends it with the run's exit code.
[[noreturn]] void Run(int argc, char **argv);

}  // namespace pixveil

#endif
