// quendle-run -- the Linux stand-in for the system's DLL runner: loads the
// library by its soname, as a host would, and hands the command text to Run.
//
//   quendle-run [--pause] <command text>
//   quendle-run [--help]
//
// The words after the options are joined with single spaces into the command
// text, the way the runner passes on the rest of its command line. With
// --pause, Run receives the show command 10 and waits for a key before it
// returns, as it does when the runner is started with the default show state.
// Without words, or with --help, it prints its usage and Run's commands.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "run_commands.h"

namespace {

using RunEntry = void (*)(int32_t window, int32_t instance, const char *commandText, int32_t showCommand);

constexpr int32_t kShowNormal = 1;
constexpr int32_t kShowDefault = 10;
constexpr const char *kLibrary = "libquendle.so.1";

// The library beside this program (the build), then in the library folder
// beside its bin folder (an installation), then wherever the system's search
// finds it. The program's own run path is not enough: a sanitizer that wraps
// dlopen makes the search use the wrapper's path instead.
void *OpenLibrary() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string folder(self, static_cast<size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    for (const std::string &candidate : {folder + kLibrary, folder + "../" QUENDLE_RUN_LIBDIR "/" + kLibrary}) {
      if (void *library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    }
  }
  return dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
}

void PrintUsage() {
  std::printf(
      "usage: quendle-run [--pause] <command>[,<argument>[,<argument>]]\n"
      "       quendle-run [--help]\n"
      "\n"
      "Hands the command text to the Run entry point of %s, as the\n"
      "system's DLL runner does on Windows, and prints the one line it answers.\n"
      "Commas and double quotes separate the command (any letter case) from its\n"
      "arguments; the words are joined with spaces. --pause then waits for a key.\n"
      "\n"
      "Commands and the arguments they take (\"or more\": the rest are ignored):\n",
      kLibrary);
  int width = 0;
  for (const RunCommandHelp &command : kRunCommandHelp) {
    width = std::max(width, static_cast<int>(std::strlen(command.name)));
  }
  for (const RunCommandHelp &command : kRunCommandHelp) {
    std::printf("  %-*s  %d%s\n", width, command.name, command.arguments, command.more ? " or more" : "");
  }
}

}  // namespace

int main(int argc, char **argv) {
  int32_t show = kShowNormal;
  int first = 1;
  if (first < argc && (std::strcmp(argv[first], "--help") == 0 || std::strcmp(argv[first], "-h") == 0)) {
    PrintUsage();
    return 0;
  }
  if (first < argc && std::strcmp(argv[first], "--pause") == 0) {
    show = kShowDefault;
    ++first;
  }
  if (first == argc) {
    PrintUsage();
    return 0;
  }
  std::string command;
  for (int i = first; i < argc; ++i) {
    if (i > first) command += ' ';
    command += argv[i];
  }

  void *library = OpenLibrary();
  if (!library) {
    std::fprintf(stderr, "quendle-run: cannot load %s: %s\n", kLibrary, dlerror());
    return 2;
  }
  auto run = reinterpret_cast<RunEntry>(dlsym(library, "Run"));
  if (!run) {
    std::fprintf(stderr, "quendle-run: %s has no entry point Run\n", kLibrary);
    dlclose(library);
    return 2;
  }
  run(0, 0, command.c_str(), show);
  std::fflush(stdout);
  dlclose(library);
  return 0;
}
