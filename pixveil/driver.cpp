// driver.cpp -- pixveil's run as a list of phases: read the command line,
// check the library, the pattern and the password, show the banner, resolve
// the input and output directories, find the files, give each its job, and
// sum up. Any phase may end the run; its exit code is decided here alone.
#include "driver.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "arguments.h"
#include "codes.h"
#include "dialogue.h"
#include "job.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/replace.h"
#include "quendle.h"
#include "version.h"

namespace pixveil {
namespace {

const char kShortBannerText[] = "       Pixveil " kToolVersion " " kOwnershipNotice " - " kReleaseDate;
const char kBannerText[] = "    Pixveil " kToolVersion " " kOwnershipNotice " - " kReleaseDate;
constexpr int kShortBannerWidth = 66;
constexpr int kBannerWidth = 77;
constexpr size_t kMinPassword = 6;

struct SearchCloser {
  void operator()(os::DirectorySearch *search) const { os::FindClose(search); }
};
using Search = std::unique_ptr<os::DirectorySearch, SearchCloser>;

// The run from phase to phase.
struct RunState {
  int argc = 0;
  char **argv = nullptr;
  ToolOptions options;
  std::string pattern;
  // The pattern as a path; each file's name is written in from namePosition
  // on (a "/" the user wrote stays as it was).
  std::string inputPath;
  size_t namePosition = 0;
  std::string outputDirectory;
  Search search;  // open from the first file found to the last
  os::FoundEntry entry;
  int processed = 0;
};

// A phase ends the run with its exit code, or gives nothing to go on.
using RunEnd = std::optional<ExitCode>;
using RunPhase = RunEnd (*)(RunState &run);

void PrintBanner(const char *text, int width) {
  SetAttribute(kBanner);
  Print("%-*s", width, text);
  SetAttribute(kNormal);
  Print("\n\n");
}

void ShowLibraryVersion() {
  Print("\xFE DLL Version needed is v1.37 - loaded is v%3.2f", LibVersion() * 0.01);
  OwnedString date(LibDate()), time(LibTime());
  Print(" (%s@%s)\n", date ? date.get() : "", time ? time.get() : "");
  OwnedString file(GetDLLFileName());
  Print("\xFE %s\n", file ? file.get() : "");
}

// How many files (not directories) the pattern matches.
int CountFiles(const char *pattern) {
  int count = 0;
  os::FoundEntry entry;
  Search search(os::FindFirst(pattern, &entry));
  if (!search) return 0;
  do {
    if (!entry.isDirectory) ++count;
  } while (os::FindNext(search.get(), &entry));
  return count;
}

// No arguments at all, or /?, show the help; /DLLVER the library's version.
RunEnd ReadCommandLine(RunState &run) {
  if (run.argc < 2) {
    ShowHelp();
    return kExitDone;
  }
  ParseArguments(run.argc, run.argv, &run.options);
  if (run.options.showHelp) ShowHelp();
  if (run.options.showLibraryVersion) ShowLibraryVersion();
  if (run.options.showHelp || run.options.showLibraryVersion) return kExitDone;
  return std::nullopt;
}

RunEnd CheckLibrary(RunState &) {
  if (LibVersion() >= kRequiredLibraryVersion) return std::nullopt;
  Print("\xFE Error: Wrong version of Arbolet DLL - QUENDLE.DLL (%.2f found %.2f needed)\n", LibVersion() * 0.01,
        kRequiredLibraryVersion * 0.01);
  return kExitOldLibrary;
}

// Also in quiet runs: the banner says what the tool is.
RunEnd RequirePattern(RunState &run) {
  if (run.options.positionalCount > 0) return std::nullopt;
  PrintBanner(kShortBannerText, kShortBannerWidth);
  Print("\xFE Filename/path not specified (wildcards are permitted)\n");
  Print("\xFE Pixveil /? for help and information\n");
  return kExitNoPattern;
}

RunEnd ShowBanner(RunState &run) {
  if (!run.options.quiet) PrintBanner(kBannerText, kBannerWidth);
  return std::nullopt;
}

// The report works without a password.
RunEnd CheckPassword(RunState &run) {
  const ToolOptions &options = run.options;
  if (options.info) return std::nullopt;
  if (options.password.empty()) {
    SetAttribute(kError);
    Print("\xFE No encryption/decryption password given - use /P:<password>\n");
    SetAttribute(kNormal);
    Print("\xFE Use Pixveil /? for help\n");
    return kExitNoPassword;
  }
  if (options.password.size() < kMinPassword) {
    Print("\xFE The encryption password is too short (minimum is %i characters)\n", static_cast<int>(kMinPassword));
    return kExitShortPassword;
  }
  return std::nullopt;
}

// A pattern without a directory is looked for in the current one; the
// output goes to the input directory unless another is named.
RunEnd ResolveInput(RunState &run) {
  run.pattern = run.options.positional[0];
  const std::string directory = DirectoryPart(run.pattern);
  std::string inputDirectory;
  if (directory.empty() || directory == "missing") {
    inputDirectory = AddSeparator(os::CurrentDirectory());
    run.inputPath = inputDirectory + NamePart(run.pattern);
  } else {
    inputDirectory = AddSeparator(directory);
    run.inputPath = run.pattern;
  }
  run.namePosition = inputDirectory.size();
  run.outputDirectory = inputDirectory;
  return std::nullopt;
}

// A missing output directory is created, one level only.
RunEnd ResolveOutput(RunState &run) {
  const ToolOptions &options = run.options;
  if (options.positionalCount < 2 || options.positional[1][0] == '\0') return std::nullopt;
  const char *requested = options.positional[1];
  if (!os::IsDirectory(requested)) {
    if (!os::MakeDirectory(requested)) {
      SetAttribute(kError);
      Print("\xFE Error: output path \"%s\" does not exist and can't be created\n", VisibleName(requested).c_str());
      SetAttribute(kNormal);
      return kExitNoOutputDirectory;
    }
    SetAttribute(kSuccess);
    Print("\xFE Output path \"%s\" was created successfully created\n", VisibleName(requested).c_str());
    SetAttribute(kNormal);
  }
  run.outputDirectory = AddSeparator(requested);
  return std::nullopt;
}

// A single file is processed without the question; the report is never quiet.
RunEnd FindFiles(RunState &run) {
  ToolOptions &options = run.options;
  run.search.reset(os::FindFirst(run.pattern.c_str(), &run.entry));
  if (!run.search) {
    if (!options.quiet) {
      SetAttribute(kError);
      Print("\xFE No files matched: \"%s\"\n", VisibleName(run.inputPath).c_str());
      SetAttribute(kNormal);
    }
    return kExitNothingMatched;
  }
  if (CountFiles(run.pattern.c_str()) < 2) options.asking.confirm = false;
  if (options.info) options.quiet = false;
  if (!options.quiet && !options.info && !options.decrypt) {
    Print("\xFE Output directory is \"%s\"\n", VisibleName(run.outputDirectory).c_str());
    Print("\xFE Encrypting matching files as %s format\n", options.container.bmpOutput ? "BMP" : "RTF");
    Print("\xFE Searching for \"%s\" ...\n", VisibleName(run.inputPath).c_str());
  }
  return std::nullopt;
}

FileJob JobFor(RunState &run, const std::string &name) {
  const ToolOptions &options = run.options;
  FileJob job;
  job.mode = ModeOf(options);
  job.name = name;
  job.inputPath = run.inputPath.substr(0, run.namePosition) + name;
  job.outputPath = run.outputDirectory + name + (options.container.bmpOutput ? ".bmp" : ".rtf");
  job.outputDirectory = run.outputDirectory;
  job.password = options.password;
  job.container = options.container;
  job.quiet = options.quiet;
  job.asking = &run.options.asking;
  return job;
}

// Each file found, in the order the system gives them; names beginning with
// "." and directories are passed over. The report is never counted.
RunEnd ProcessFiles(RunState &run) {
  do {
    const std::string &name = run.entry.name;
    if (name.empty() || name[0] == '.' || run.entry.isDirectory) continue;
    const FileJob job = JobFor(run, name);
    const JobResult result = RunFileJob(job);
    if (result.end == JobEnd::kRunCancelled) return result.exitCode;
    if (result.end == JobEnd::kDone && job.mode != Mode::kInfo) ++run.processed;
  } while (os::FindNext(run.search.get(), &run.entry));
  run.search.reset();
  return std::nullopt;
}

RunEnd ShowSummary(RunState &run) {
  std::fflush(stdout);
  if (!run.options.quiet && run.processed > 0) {
    SetAttribute(kSuccess);
    Print("\xFE Successfully processed %i file(s)\n", run.processed);
    SetAttribute(kNormal);
  }
  return std::nullopt;
}

const RunPhase kRunPhases[] = {ReadCommandLine, CheckLibrary,  RequirePattern, ShowBanner,   CheckPassword,
                               ResolveInput,    ResolveOutput, FindFiles,      ProcessFiles, ShowSummary};

ExitCode RunPhases(int argc, char **argv) {
  RunState run;
  run.argc = argc;
  run.argv = argv;
  for (const RunPhase phase : kRunPhases)
    if (const RunEnd end = phase(run)) return *end;
  return kExitDone;
}

}  // namespace

void Run(int argc, char **argv) {
  os::TakeArguments(&argc, &argv);
  os::InitConsole();
  os::InstallInterruptCleanup();
  SetAttribute(kNormal);
  ExitTool(RunPhases(argc, argv));
}

}  // namespace pixveil
