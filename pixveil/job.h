// job.h -- one file's job: what the driver decided for the file, the phases
// the file goes through, and what the job came to.
#ifndef PIXVEIL_JOB_H
#define PIXVEIL_JOB_H

#include <cstdint>
#include <string>

#include "codes.h"

namespace pixveil {

enum class Mode { kEncrypt, kDecrypt, kInfo };

// How encryption writes a container: its switches.
struct ContainerOptions {
  bool bmpOutput = false;   // a bare .bmp file, not an RTF document
  bool compress = true;     // RLE, when it makes the payload shorter
  bool warningText = true;  // the document shows the warning, else a GUID
  int32_t foreground = 255 << 16;
  int32_t background = 255;
};

// When the run asks before it acts. "All" at any question stops the asking
// for the rest of the run.
struct AskPolicy {
  // Ask before each file, and before encryption replaces a file.
  bool confirm = true;
  // Decryption writes under the names the containers chose, so it asks
  // before it replaces any file, whatever confirm says, unless /Y was given
  // or "All" answered at one of its questions.
  bool replaceWithoutAsking = false;
};

// What the driver decided for one file. "-" (kStandardStream, sink.h) as the
// input path is standard input, spooled to a temporary file first; as the
// output path or directory it is standard output.
struct FileJob {
  Mode mode = Mode::kEncrypt;
  std::string name;  // as the search found it; for standard input, --name
  std::string inputPath;
  std::string outputPath;       // encryption: the container it writes
  std::string outputDirectory;  // decryption: where the stored name is written
  std::string password;
  ContainerOptions container;
  bool quiet = false;
  AskPolicy *asking = nullptr;  // the run's: answering "All" changes it
  // The job's own: what the failing phase adds to its code (the file and the
  // reason), for the messages that name them.
  ProblemDetail *detail = nullptr;
};

enum class JobEnd {
  kDone,          // written, or the report shown
  kFailed,        // code says why (already printed unless quiet)
  kDeclined,      // the user said no at an overwrite question: no failure
  kPassedOver,    // not tried: declined at the process question, or empty
  kRunCancelled,  // the user ended the run at a question: exitCode
};

struct JobResult {
  JobEnd end = JobEnd::kDone;
  ErrorCode code = kOk;
  ExitCode exitCode = kExitDone;
  ProblemDetail detail;
};

// The file through its mode's phases, each of which may end the job (each
// mode first takes standard input, when that is the input):
//   encrypt: ask to process, open the input, show the size, check it,
//            ask before replacing the container, encrypt;
//   decrypt: ask to process, open the input, show the size, check it,
//            probe the container (or the bitmap a re-saved document
//            holds), ask before replacing the file it names (or making a
//            dot-file), decrypt;
//   info:    ask to process, show the size, find the bitmap a re-saved
//            document holds, show the report (and where it was found);
// then the outcome is reported (the written line, the note, or the error).
JobResult RunFileJob(const FileJob &job);

}  // namespace pixveil

#endif
