// password.h -- what the tool reads besides its arguments when the password
// is not on the command line: a line typed unseen at the terminal, and the
// environment.
#ifndef PIXVEIL_PLATFORM_PASSWORD_H
#define PIXVEIL_PLATFORM_PASSWORD_H

#include <string>

namespace os {

// Shows the prompt on the process's terminal and reads one line there with
// echo off (Linux: /dev/tty, so standard input may carry data; Windows: the
// console). The line end is not kept. False when the process has no terminal.
bool AskHiddenLine(const char *prompt, std::string *line);

// The environment variable as the tool's text (Windows: its UTF-8 form, as
// the arguments are); empty when it is not set.
std::string EnvironmentText(const char *name);

}  // namespace os

#endif
