// driver.cpp -- pixveil's run as a list of phases: read the command line,
// sort its names into inputs and an output, check the library, the pattern
// and the password, show the banner, resolve the output directory, find the
// files of every input, give each its job, and sum up. Any phase may end the
// run; its exit code is decided here alone.
#include "driver.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "codes.h"
#include "dialogue.h"
#include "job.h"
#include "output.h"
#include "owned_string.h"
#include "passwords.h"
#include "paths.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/replace.h"
#include "quendle.h"
#include "sink.h"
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

// One input the command line names: a file, a pattern, or standard input.
struct Input {
  std::string pattern;
  bool standardInput = false;
  // The pattern as a path; each file's name is written in from namePosition
  // on (a "/" the user wrote stays as it was).
  std::string inputPath;
  size_t namePosition = 0;
  std::string outputDirectory;  // kStandardStream for standard output
  bool matched = false;
};

// A file to give a job: an entry an input's search found.
struct FoundFile {
  size_t input;
  std::string name;
  // A folder named as the file itself (a pattern's folders are passed over).
  bool folder;
};

// The run from phase to phase.
struct RunState {
  int argc = 0;
  char **argv = nullptr;
  ToolOptions options;
  std::vector<Input> inputs;
  // The output directory as the command line gave it; empty for none.
  std::string output;
  std::vector<FoundFile> files;
  int processed = 0;
  bool anyFailed = false;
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

void PrintInRed(const std::string &line) {
  SetAttribute(kError);
  Print("%s", line.c_str());
  SetAttribute(kNormal);
}

void ShowLibraryVersion() {
  Print("\xFE DLL Version needed is v1.37 - loaded is v%3.2f", LibVersion() * 0.01);
  OwnedString date(LibDate()), time(LibTime());
  Print(" (%s@%s)\n", date ? date.get() : "", time ? time.get() : "");
  OwnedString file(GetDLLFileName());
  Print("\xFE %s\n", file ? file.get() : "");
}

// The tool's version, then the library's, with its build and its file.
void ShowVersions() {
  Print("Pixveil %s - %s\n", kToolVersion, kReleaseDate);
  OwnedString date(LibDate()), time(LibTime()), file(GetDLLFileName());
  Print("Arbolet DLL v%3.2f (%s@%s) - %s\n", LibVersion() * 0.01, date ? date.get() : "", time ? time.get() : "",
        file ? file.get() : "");
}

// An argument that is not understood ends the run before anything is done.
RunEnd RefuseArgument(const ToolOptions &options) {
  std::string line = "\xFE Error: argument not understood: \"" + VisibleName(options.refused) + "\"";
  if (!options.refusedBecause.empty()) line += " (" + options.refusedBecause + ")";
  PrintInRed(line + "\n");
  Print("\xFE Pixveil /? for help and information\n");
  return kExitArgumentRefused;
}

// No arguments at all, or /?, show the help; --version the versions, /DLLVER
// the library's.
RunEnd ReadCommandLine(RunState &run) {
  if (run.argc < 2) {
    ShowHelp();
    return kExitDone;
  }
  ToolOptions &options = run.options;
  ParseArguments(run.argc, run.argv, &options);
  if (!options.refused.empty()) return RefuseArgument(options);
  if (options.showHelp) ShowHelp();
  if (options.showVersion) ShowVersions();
  if (options.showLibraryVersion) ShowLibraryVersion();
  if (options.showHelp || options.showVersion || options.showLibraryVersion) return kExitDone;
  return std::nullopt;
}

bool IsFile(const char *path) { return os::PathExists(path) && !os::IsDirectory(path); }

// The names are read as a shell gives them, as cp reads its own: with three
// or more, or two that both name existing files, every name is an input but
// a last one that names an existing folder, the output directory. Otherwise
// the first is the input and the second, if any, the output directory.
// Standard output carries a file's bytes when "-" is the output, or the
// input without an output; every message then goes to standard error.
RunEnd SortNames(RunState &run) {
  const std::vector<const char *> &names = run.options.positional;
  const size_t count = names.size();
  size_t inputs = std::min<size_t>(count, 1);
  if (count >= 3 || (count == 2 && IsFile(names[0]) && IsFile(names[1]))) {
    inputs = count;
    if (os::IsDirectory(names[count - 1])) run.output = names[--inputs];
  } else if (count == 2) {
    run.output = names[1];
  }
  bool toStandardOutput = IsStandardStream(run.output);
  for (size_t i = 0; i < inputs; ++i) {
    Input input;
    input.pattern = names[i];
    input.standardInput = IsStandardStream(input.pattern);
    toStandardOutput = toStandardOutput || (input.standardInput && run.output.empty());
    run.inputs.push_back(input);
  }
  if (toStandardOutput && !run.options.info) os::SendMessagesToStandardError();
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
  if (!run.inputs.empty()) return std::nullopt;
  PrintBanner(kShortBannerText, kShortBannerWidth);
  Print("\xFE Filename/path not specified (wildcards are permitted)\n");
  Print("\xFE Pixveil /? for help and information\n");
  return kExitNoPattern;
}

RunEnd ShowBanner(RunState &run) {
  if (!run.options.quiet) PrintBanner(kBannerText, kBannerWidth);
  return std::nullopt;
}

// Without /P the password comes from the password file, the environment or
// the terminal; the report works without one, and asks for none.
RunEnd CheckPassword(RunState &run) {
  ToolOptions &options = run.options;
  if (!options.passwordGiven) {
    std::string reason;
    const bool encrypting = ModeOf(options) == Mode::kEncrypt;
    switch (SeekPassword(options.passwordFile, !options.info, encrypting, &options.password, &reason)) {
      case PasswordSearch::kFileUnreadable:
        PrintInRed("\xFE Error: the password file \"" + VisibleName(options.passwordFile) + "\" cannot be read: " +
                   reason + "\n");
        return kExitArgumentRefused;
      case PasswordSearch::kMismatch: PrintInRed("\xFE The two passwords typed differ\n"); break;
      case PasswordSearch::kFound:
      case PasswordSearch::kNone: break;
    }
  }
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

// A missing output directory is created, one level only. Without one, each
// input's results go to its own directory, and standard input's to standard
// output.
RunEnd ResolveOutput(RunState &run) {
  std::string outputDirectory;
  if (IsStandardStream(run.output)) {
    outputDirectory = kStandardStream;
  } else if (!run.output.empty()) {
    const char *requested = run.output.c_str();
    if (!os::IsDirectory(requested)) {
      if (!os::MakeDirectory(requested)) {
        PrintInRed("\xFE Error: output path \"" + VisibleName(requested) + "\" does not exist and can't be created\n");
        return kExitNoOutputDirectory;
      }
      SetAttribute(kSuccess);
      Print("\xFE Output path \"%s\" was created successfully created\n", VisibleName(requested).c_str());
      SetAttribute(kNormal);
    }
    outputDirectory = AddSeparator(requested);
  }
  for (Input &input : run.inputs) {
    if (input.standardInput) {
      input.inputPath = kStandardStream;
      input.outputDirectory = outputDirectory.empty() ? std::string(kStandardStream) : outputDirectory;
      continue;
    }
    // A pattern without a directory is looked for in the current one.
    const std::string directory = DirectoryPart(input.pattern);
    std::string inputDirectory;
    if (directory.empty() || directory == "missing") {
      inputDirectory = AddSeparator(os::CurrentDirectory());
      input.inputPath = inputDirectory + NamePart(input.pattern);
    } else {
      inputDirectory = AddSeparator(directory);
      input.inputPath = input.pattern;
    }
    input.namePosition = inputDirectory.size();
    input.outputDirectory = outputDirectory.empty() ? inputDirectory : outputDirectory;
  }
  return std::nullopt;
}

bool HasWildcard(const std::string &pattern) { return NamePart(pattern).find_first_of("*?") != std::string::npos; }

// Every entry of the input's search, in the order the system gives them,
// before any file is written (so no output is taken for an input). Names
// beginning with "." are passed over, and so are the folders a pattern
// matches; a folder named as the file itself is kept, to be told of.
void Collect(size_t index, RunState &run) {
  Input &input = run.inputs[index];
  if (input.standardInput) {
    input.matched = true;
    run.files.push_back(FoundFile{index, std::string(), false});
    return;
  }
  os::FoundEntry entry;
  Search search(os::FindFirst(input.pattern.c_str(), &entry));
  if (!search) return;
  input.matched = true;
  const bool pattern = HasWildcard(input.pattern);
  do {
    const std::string &name = entry.name;
    if (name.empty() || name[0] == '.' || (entry.isDirectory && pattern)) continue;
    run.files.push_back(FoundFile{index, name, entry.isDirectory});
  } while (os::FindNext(search.get(), &entry));
}

void PrintNoMatch(const Input &input) {
  PrintInRed("\xFE No files matched: \"" + VisibleName(input.inputPath) + "\"\n");
}

// What an encryption run is about to do: each output directory, the format,
// and each input searched.
void PrintPlan(const RunState &run) {
  std::vector<std::string> shown;
  for (const Input &input : run.inputs) {
    if (std::find(shown.begin(), shown.end(), input.outputDirectory) != shown.end()) continue;
    shown.push_back(input.outputDirectory);
    if (IsStandardStream(input.outputDirectory))
      Print("\xFE Writing to standard output\n");
    else
      Print("\xFE Output directory is \"%s\"\n", VisibleName(input.outputDirectory).c_str());
  }
  Print("\xFE Encrypting matching files as %s format\n", run.options.container.bmpOutput ? "BMP" : "RTF");
  for (const Input &input : run.inputs)
    if (!input.standardInput) Print("\xFE Searching for \"%s\" ...\n", VisibleName(input.inputPath).c_str());
}

// With fewer than two files there is nothing to choose between, so no
// question; the report is never quiet. Standard output takes one file. An
// input that matches nothing beside others that do is a failure of its own.
RunEnd FindFiles(RunState &run) {
  ToolOptions &options = run.options;
  for (size_t i = 0; i < run.inputs.size(); ++i) Collect(i, run);
  const bool anyMatched =
      std::any_of(run.inputs.begin(), run.inputs.end(), [](const Input &input) { return input.matched; });
  for (const Input &input : run.inputs) {
    if (input.matched) continue;
    if (!options.quiet) PrintNoMatch(input);
    run.anyFailed = true;
  }
  if (!anyMatched) return kExitNothingMatched;
  const auto files = std::count_if(run.files.begin(), run.files.end(), [](const FoundFile &f) { return !f.folder; });
  if (files < 2) options.asking.confirm = false;
  if (options.info) options.quiet = false;
  const auto toStandardOutput = std::count_if(run.files.begin(), run.files.end(), [&](const FoundFile &f) {
    return IsStandardStream(run.inputs[f.input].outputDirectory);
  });
  if (toStandardOutput > 1 && !options.info) {
    PrintInRed("\xFE Error: standard output takes one file, but " + std::to_string(toStandardOutput) +
               " are to go there\n");
    return kExitArgumentRefused;
  }
  if (!options.quiet && !options.info && !options.decrypt) PrintPlan(run);
  return std::nullopt;
}

FileJob JobFor(RunState &run, const FoundFile &file) {
  const ToolOptions &options = run.options;
  const Input &input = run.inputs[file.input];
  FileJob job;
  job.mode = ModeOf(options);
  job.name = input.standardInput ? options.inputName : file.name;
  job.inputPath = input.standardInput ? input.inputPath : input.inputPath.substr(0, input.namePosition) + file.name;
  job.outputDirectory = input.outputDirectory;
  job.outputPath = IsStandardStream(input.outputDirectory)
                       ? std::string(kStandardStream)
                       : input.outputDirectory + job.name + (options.container.bmpOutput ? ".bmp" : ".rtf");
  job.password = options.password;
  job.container = options.container;
  job.quiet = options.quiet;
  job.asking = &run.options.asking;
  return job;
}

// Each file found, in order. The report is never counted; a declined or
// passed-over file is no failure.
RunEnd ProcessFiles(RunState &run) {
  for (const FoundFile &file : run.files) {
    const FileJob job = JobFor(run, file);
    const JobResult result = RunFileJob(job);
    if (result.end == JobEnd::kRunCancelled) return result.exitCode;
    if (result.end == JobEnd::kDone && job.mode != Mode::kInfo) ++run.processed;
    if (result.end == JobEnd::kFailed) run.anyFailed = true;
  }
  return std::nullopt;
}

RunEnd ShowSummary(RunState &run) {
  std::fflush(stdout);
  if (!run.options.quiet && run.processed > 0) {
    SetAttribute(kSuccess);
    Print("\xFE Successfully processed %i file(s)\n", run.processed);
    SetAttribute(kNormal);
  }
  if (run.anyFailed) return kExitFilesFailed;
  return std::nullopt;
}

const RunPhase kRunPhases[] = {ReadCommandLine, SortNames,     CheckLibrary, RequirePattern, ShowBanner,
                               CheckPassword,   ResolveOutput, FindFiles,    ProcessFiles,   ShowSummary};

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
