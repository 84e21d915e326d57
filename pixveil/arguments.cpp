// arguments.cpp -- the switches, tested in a fixed order: the first that
// matches an argument wins ("/BMP" is the bitmap switch, any other argument
// beginning with "/B" a background colour, "/DLLVER" is not "/D"). Long
// options begin with "--" and match nothing else, so none of them changes
// what another argument means.
#include "arguments.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "quendle.h"
#include "sink.h"

namespace pixveil {
namespace {

enum class Outcome {
  kGoOn,
  kStop,       // the run acts on this switch at once
  kUnknown,    // no switch
  kMalformed,  // a switch whose value is not understood
};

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

// The text the library reads as a hexadecimal value: "&h" or "0x" (either
// case) at most once in front, then one to eight digits. Anything else it
// would read as 0, which no one who typed it meant.
bool IsHexValue(const char *text) {
  if (StartsNoCase(text, "&h") || StartsNoCase(text, "0x")) text += 2;
  const size_t length = std::strlen(text);
  if (length < 1 || length > 8) return false;
  for (; *text; ++text)
    if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  return true;
}

// The low 32 bits of the hexadecimal value after "/F:" or "/B:" (the third
// character is skipped, whatever it is).
Outcome ReadColour(const char *argument, int32_t *colour, std::string *because) {
  if (std::strlen(argument) < 4 || !IsHexValue(argument + 3)) {
    *because = "a colour is 1 to 8 hexadecimal digits, as in /F:FF0000";
    return Outcome::kMalformed;
  }
  const double value = HexToLong(argument + 3);
  *colour = static_cast<int32_t>(static_cast<uint32_t>(static_cast<long long>(value)));
  return Outcome::kGoOn;
}

// The password from the argument's fourth character on (the third, normally
// ":", is skipped), cut at 256 bytes.
void ReadPassword(const char *argument, std::string *password) {
  *password = std::strlen(argument) < 4 ? std::string() : std::string(argument + 3);
  if (password->size() > kMaxPassword) password->resize(kMaxPassword);
}

// One switch, written with "/" (a leading "-" is read as "/").
Outcome ReadSwitch(const char *argument, ToolOptions *options, std::string *because) {
  if (std::strcmp(argument, "/?") == 0 || SameNoCase(argument, "/H")) {
    options->showHelp = true;
    return Outcome::kStop;
  }
  if (std::strcmp(argument, "/V") == 0) {
    options->showVersion = true;
    return Outcome::kStop;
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
    options->passwordGiven = true;
  } else if (SameNoCase(argument, "/D")) {
    options->decrypt = true;
  } else if (SameNoCase(argument, "/DLLVER")) {
    options->showLibraryVersion = true;
    return Outcome::kStop;
  } else if (SameNoCase(argument, "/Y")) {
    options->asking.confirm = false;
    options->asking.replaceWithoutAsking = true;
  } else if (SameNoCase(argument, "/I")) {
    options->info = true;
  } else if (StartsNoCase(argument, "/F")) {
    return ReadColour(argument, &options->container.foreground, because);
  } else if (StartsNoCase(argument, "/B")) {
    return ReadColour(argument, &options->container.background, because);
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kGoOn;
}

// The value after "<name>=", which must not be empty.
Outcome ReadValue(const std::string &argument, const char *name, std::string *value, std::string *because) {
  const std::string prefix = std::string(name) + "=";
  if (argument.compare(0, prefix.size(), prefix) != 0 || argument.size() == prefix.size()) {
    *because = "write " + prefix + "<" + (name + 2) + ">";
    return Outcome::kMalformed;
  }
  *value = argument.substr(prefix.size());
  return Outcome::kGoOn;
}

// A long option: "--" and a word, matched exactly.
Outcome ReadLongOption(const std::string &argument, ToolOptions *options, std::string *because) {
  if (argument == "--help") {
    options->showHelp = true;
    return Outcome::kStop;
  }
  if (argument == "--version") {
    options->showVersion = true;
    return Outcome::kStop;
  }
  if (argument.compare(0, 15, "--password-file") == 0)
    return ReadValue(argument, "--password-file", &options->passwordFile, because);
  if (argument.compare(0, 6, "--name") == 0) return ReadValue(argument, "--name", &options->inputName, because);
  return Outcome::kUnknown;
}

}  // namespace

void ParseArguments(int argc, char **argv, ToolOptions *options) {
  for (int i = 1; i < argc; ++i) {
    const char *argument = argv[i];
    const bool looksLikeSwitch = argument[0] == '/' || argument[0] == '-';
    if (!looksLikeSwitch || IsStandardStream(argument) || os::IsAbsolutePathArgument(argument)) {
      options->positional.push_back(argument);
      continue;
    }
    std::string because;
    Outcome outcome;
    if (argument[0] == '-' && argument[1] == '-') {
      outcome = ReadLongOption(argument, options, &because);
    } else {
      std::string written(argument);
      written[0] = '/';
      outcome = ReadSwitch(written.c_str(), options, &because);
    }
    if (outcome == Outcome::kGoOn) continue;
    if (outcome == Outcome::kStop) return;
    if (outcome == Outcome::kUnknown && os::ArgumentNamesAPath(argument)) {
      options->positional.push_back(argument);
      continue;
    }
    options->refused = argument;
    options->refusedBecause = because;
    return;
  }
}

Mode ModeOf(const ToolOptions &options) {
  if (options.decrypt) return Mode::kDecrypt;
  return options.info ? Mode::kInfo : Mode::kEncrypt;
}

}  // namespace pixveil
