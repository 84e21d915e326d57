// names.h -- file names between the tool, the system and the container. The
// tool holds every path as UTF-8 text on both systems (Linux: the bytes the
// file system has; Windows: what the wide-character calls give, converted);
// containers store names in the Windows code page when the name fits it.
#ifndef PIXVEIL_PLATFORM_NAMES_H
#define PIXVEIL_PLATFORM_NAMES_H

#include <string>

namespace os {

// The program's arguments as the tool's text: Windows replaces them by its
// wide command line in UTF-8, so names outside the code page arrive whole.
void TakeArguments(int *argc, char ***argv);

// UTF-8 text in the code page containers store (Windows-1252 on Linux, the
// ANSI code page on Windows); false when some character has no byte there.
bool ToCodePage(const std::string &text, std::string *bytes);
// Code-page bytes as UTF-8 text.
std::string FromCodePage(const std::string &bytes);

// UTF-8 text as the console shows it (Windows: its code page, with
// look-alikes or "?" for what it lacks).
std::string ConsoleText(const std::string &text);

}  // namespace os

#endif
