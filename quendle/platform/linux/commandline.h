// commandline.h (Linux) -- an argument vector written as one Windows command
// line, so a host sees what the Windows runtime would split back into the
// same arguments.
#ifndef QUENDLE_PLATFORM_LINUX_COMMANDLINE_H
#define QUENDLE_PLATFORM_LINUX_COMMANDLINE_H

#include <cstddef>
#include <string>

namespace platform {

// Joins the arguments of a block of zero-terminated texts (as
// /proc/self/cmdline holds them) with single spaces. An argument that is
// empty or holds a space or tab is put in double quotes; a double quote is
// written as \", and the backslashes before a double quote (or before the
// closing quote) are doubled; other backslashes stay as they are.
std::string JoinWindowsArguments(const char *block, size_t length);

}  // namespace platform

#endif
