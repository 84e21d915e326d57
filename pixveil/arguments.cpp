// arguments.cpp -- the switches, tested in a fixed order: the first that
// matches an argument wins ("/BMP" is the bitmap switch, any other argument
// beginning with "/B" a background colour, "/DLLVER" is not "/D").
#include "arguments.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "quendle.h"

namespace pixveil {
namespace {

bool SameNoCase(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

bool StartsNoCase(const char *text, const char *prefix) {
  for (; *prefix; ++text, ++prefix)
    if (!*text || std::toupper(static_cast<unsigned char>(*text)) != std::toupper(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

// The low 32 bits of the hexadecimal value after "/F:" or "/B:"; without
// one the colour stays as it was.
void ReadColour(const char *argument, int32_t *colour) {
  if (std::strlen(argument) < 4) return;
  const double value = HexToLong(argument + 3);
  *colour = static_cast<int32_t>(static_cast<uint32_t>(static_cast<long long>(value)));
}

// The password from the argument's fourth character on (the third, normally
// ":", is skipped), cut at 256 bytes.
void ReadPassword(const char *argument, std::string *password) {
  *password = std::strlen(argument) < 4 ? std::string() : std::string(argument + 3);
  if (password->size() > kMaxPassword) password->resize(kMaxPassword);
}

// One switch; false for /? and /DLLVER, after which nothing more is read. A
// switch that matches nothing is ignored.
bool ReadSwitch(const char *argument, ToolOptions *options) {
  if (std::strcmp(argument, "/?") == 0) {
    options->showHelp = true;
    return false;
  }
  if (SameNoCase(argument, "/BMP")) {
    options->container.bmpOutput = true;
  } else if (SameNoCase(argument, "/NC")) {
    options->container.compress = false;
  } else if (SameNoCase(argument, "/NM")) {
    options->container.warningText = false;
  } else if (SameNoCase(argument, "/Q")) {
    options->quiet = true;
  } else if (StartsNoCase(argument, "/P")) {
    ReadPassword(argument, &options->password);
  } else if (SameNoCase(argument, "/D")) {
    options->decrypt = true;
  } else if (SameNoCase(argument, "/DLLVER")) {
    options->showLibraryVersion = true;
    return false;
  } else if (SameNoCase(argument, "/Y")) {
    options->asking.confirm = false;
    options->asking.replaceWithoutAsking = true;
  } else if (SameNoCase(argument, "/I")) {
    options->info = true;
  } else if (StartsNoCase(argument, "/F")) {
    ReadColour(argument, &options->container.foreground);
  } else if (StartsNoCase(argument, "/B")) {
    ReadColour(argument, &options->container.background);
  }
  return true;
}

}  // namespace

void ParseArguments(int argc, char **argv, ToolOptions *options) {
  for (int i = 1; i < argc; ++i) {
    char *argument = argv[i];
    const bool absolutePath = os::IsAbsolutePathArgument(argument);
    if (!absolutePath && argument[0] == '-') argument[0] = '/';
    if (absolutePath || argument[0] != '/') {
      if (options->positionalCount < kMaxPositional) options->positional[options->positionalCount] = argument;
      ++options->positionalCount;
    } else if (!ReadSwitch(argument, options)) {
      return;
    }
  }
}

Mode ModeOf(const ToolOptions &options) {
  if (options.decrypt) return Mode::kDecrypt;
  return options.info ? Mode::kInfo : Mode::kEncrypt;
}

}  // namespace pixveil
