// job.cpp -- one file through its mode's phases. Each phase lets the next
// one go or ends the job; the outcome is then reported once, whichever
// phase ended it.
#include "job.h"

#include <optional>

#include "container.h"
#include "decrypt.h"
#include "encrypt.h"
#include "info.h"
#include "output.h"
#include "paths.h"
#include "platform/files.h"
#include "platform/problems.h"
#include "platform/streams.h"
#include "questions.h"
#include "report.h"
#include "resaved.h"
#include "sink.h"
#include "streaming.h"

namespace pixveil {
namespace {

// A file's job on its way through the phases: its own copy, whose input
// path becomes the spooled file's when the input is standard input.
struct FileRun {
  FileJob job;
  ProblemDetail detail;
  OpenedContainer container;  // decryption: what the probe found
  uint64_t written = 0;       // decryption: the bytes written
  // A re-saved document's bitmap, which the job's input path then names.
  ResavedInput resaved;
};

// A phase ends the job with its result, or gives nothing to go on.
using PhaseEnd = std::optional<JobResult>;
using Phase = PhaseEnd (*)(FileRun &run);

JobResult Failed(ErrorCode code) { return JobResult{JobEnd::kFailed, code, kExitDone, {}}; }
JobResult Declined(ErrorCode code) { return JobResult{JobEnd::kDeclined, code, kExitDone, {}}; }
JobResult PassedOver(ErrorCode note = kOk) { return JobResult{JobEnd::kPassedOver, note, kExitDone, {}}; }
JobResult RunCancelled(ExitCode exitCode) { return JobResult{JobEnd::kRunCancelled, kOk, exitCode, {}}; }
PhaseEnd FailedUnlessOk(ErrorCode code) {
  if (code == kOk) return std::nullopt;
  return Failed(code);
}

// Standard input is spooled whole before anything else, so that the file's
// size is known as any other file's is.
PhaseEnd TakeStandardInput(FileRun &run) {
  if (!IsStandardStream(run.job.inputPath)) return std::nullopt;
  std::string spooled;
  os::ClearFileProblem();
  if (!os::SpoolStandardInput(&spooled)) {
    run.detail = ProblemDetail{run.job.name, ProblemReason(os::LastFileProblem())};
    return Failed(kCannotReadStandardInput);
  }
  run.job.inputPath = spooled;
  return std::nullopt;
}

PhaseEnd ConfirmProcessing(FileRun &run) {
  AskPolicy &asking = *run.job.asking;
  if (!asking.confirm) return std::nullopt;
  switch (AskToProcess(run.job.name)) {
    case Reply::kYes: return std::nullopt;
    case Reply::kAll: asking.confirm = false; return std::nullopt;
    case Reply::kQuit: return RunCancelled(kExitCancelledAtProcess);
    default: return PassedOver();
  }
}

// The size is the file's whole size: a file of 2 GiB or more is shown as it
// is, although no container holds it.
PhaseEnd ShowSize(FileRun &run) {
  if (run.job.quiet) return std::nullopt;
  long long size = os::FileSize(run.job.inputPath.c_str());
  if (size < 0) size = 0;
  const std::string name = VisibleName(run.job.name);
  SetAttribute(kProgress);
  if (size < 1048576)
    Print("\xFE %s - %s Byte(s)\n", name.c_str(), GroupDigits(size).c_str());
  else
    Print("\xFE %s - %.2f Mb\n", name.c_str(), size / 1048576.0);
  SetAttribute(kNormal);
  return std::nullopt;
}

// The input can be read: it is no folder (a folder named as the file would
// otherwise be passed over without a word), and it opens. The reason it
// cannot is told with its name, before anything else is said of it.
PhaseEnd OpenInput(FileRun &run) {
  const char *path = run.job.inputPath.c_str();
  std::string reason;
  if (os::IsDirectory(path)) {
    reason = "it is a folder";
  } else {
    os::ClearFileProblem();
    if (InputFile(os::OpenFile(path, "rb"))) return std::nullopt;
    reason = ProblemReason(os::LastFileProblem());
  }
  run.detail = ProblemDetail{run.job.name, reason};
  return Failed(kCannotOpenInput);
}

// Empty files are passed over, with a note: no container holds one. No
// container holds a file of 2 GiB or more either, nor is one that large.
// Only the whole-file way holds a file in memory (several times over), so
// only it warns of huge ones; a streamed file needs the same few megabytes
// at any size.
PhaseEnd CheckSize(FileRun &run) {
  const int32_t size = InputFileLength(run.job.inputPath.c_str());
  if (size == 0) {
    run.detail = ProblemDetail{run.job.name, std::string()};
    return PassedOver(kEmptyFileSkipped);
  }
  if (size / 1048576.0 >= 200.0 && !Streaming()) {
    SetAttribute(kProgress);
    Print("\xFE CAUTION - Processing files >200Mb may depend on free system memory\n");
    SetAttribute(kNormal);
  }
  if (size < 0) return Failed(kTooLarge);
  return std::nullopt;
}

// A directory in the output's place is not offered for overwriting: the
// write fails on it. Anything else is, a link (even one leading nowhere)
// included, and replacing it replaces the link, never what it leads to.
PhaseEnd ConfirmReplacingContainer(FileRun &run) {
  AskPolicy &asking = *run.job.asking;
  const std::string &output = run.job.outputPath;
  if (!asking.confirm || IsStandardStream(output) || !os::SomethingToReplace(output.c_str())) return std::nullopt;
  switch (AskToReplace(output)) {
    case Reply::kNo: return Declined(kUserCancelled);
    case Reply::kAll: asking.confirm = false; return std::nullopt;
    case Reply::kQuit: return RunCancelled(kExitCancelledEncrypting);
    default: return std::nullopt;
  }
}

PhaseEnd Encrypt(FileRun &run) { return FailedUnlessOk(EncryptFile(run.job)); }

// A file that is no container as it is may be a document a word processor
// re-saved; containers as they are take their path unchanged.
PhaseEnd Probe(FileRun &run) {
  ErrorCode code = ProbeContainer(run.job, &run.container);
  if (code == kNotEncrypted) code = ProbeResavedContainer(&run.job, &run.resaved, &run.container);
  return FailedUnlessOk(code);
}

// The name came from the container, not from the user, so no rule that
// turned the other questions off lets it replace a file unasked, nor make a
// file whose name begins with a dot (.bashrc, .profile: the files that set
// up a shell or a program, which the tool never takes as inputs either).
// Nothing is written after N (or Enter), so a declined file is not counted
// as done; nor is it a failure.
PhaseEnd ConfirmWritingOutput(FileRun &run) {
  AskPolicy &asking = *run.job.asking;
  const OpenedContainer &c = run.container;
  if (asking.replaceWithoutAsking || !c.named || IsStandardStream(c.outputPath)) return std::nullopt;
  Reply reply;
  if (os::SomethingToReplace(c.outputPath.c_str()))
    reply = AskToReplace(c.outputPath);
  else if (NamePart(c.outputPath)[0] == '.')
    reply = AskToCreateDotFile(c.outputPath);
  else
    return std::nullopt;
  switch (reply) {
    case Reply::kYes: return std::nullopt;
    case Reply::kAll:
      asking.confirm = false;
      asking.replaceWithoutAsking = true;
      return std::nullopt;
    case Reply::kNo: return Declined(kUserCancelled);
    case Reply::kQuit: return RunCancelled(kExitCancelledDecrypting);
    default: return Declined(kNothingDone);
  }
}

PhaseEnd Decrypt(FileRun &run) { return FailedUnlessOk(DecryptContainer(run.job, run.container, &run.written)); }

// The report of a re-saved document is the report of the bitmap found in
// it; a file that is no re-saved container either is reported as it is.
PhaseEnd FindResavedBitmap(FileRun &run) {
  if (ReadableAsItIs(run.job.inputPath.c_str())) return std::nullopt;
  const ErrorCode code = RecoverResavedBitmap(&run.job, kOk, &run.resaved);
  if (code != kOk && !run.job.quiet) PrintError(code, run.detail);
  return FailedUnlessOk(code);
}

PhaseEnd ShowInfo(FileRun &run) { return FailedUnlessOk(ShowFileInfo(run.job)); }

PhaseEnd ShowWhereFound(FileRun &run) {
  if (run.resaved.Held()) ShowResavedFinding(run.resaved);
  return std::nullopt;
}

const Phase kEncryptPhases[] = {TakeStandardInput, ConfirmProcessing, OpenInput, ShowSize,
                                CheckSize,         ConfirmReplacingContainer, Encrypt};
const Phase kDecryptPhases[] = {TakeStandardInput, ConfirmProcessing, OpenInput, ShowSize,
                                CheckSize,         Probe,             ConfirmWritingOutput,   Decrypt};
const Phase kInfoPhases[] = {TakeStandardInput, ConfirmProcessing, ShowSize,
                             FindResavedBitmap, ShowInfo,          ShowWhereFound};

template <size_t kCount>
JobResult RunPhases(const Phase (&phases)[kCount], FileRun &run) {
  for (const Phase phase : phases)
    if (const PhaseEnd end = phase(run)) return *end;
  return JobResult{};
}

// What the user is told of the outcome. The report's own failures have a
// line of their own, shown also in quiet runs.
void Report(const FileRun &run, const JobResult &result) {
  const FileJob &job = run.job;
  switch (result.end) {
    case JobEnd::kDone:
      if (job.mode != Mode::kDecrypt || job.quiet) return;
      PrintWritten(run.container, run.written);
      if (run.resaved.Held() && !run.resaved.LengthSure())
        PrintNote(kResavedLengthGuessed, ProblemDetail{job.name, std::string()});
      return;
    case JobEnd::kPassedOver:
      if (result.code != kOk && !job.quiet) PrintNote(result.code, result.detail);
      return;
    case JobEnd::kFailed:
    case JobEnd::kDeclined:
      if (job.mode == Mode::kInfo)
        Print("Error %i getting file information\n", static_cast<int>(result.code));
      else if (!job.quiet)
        PrintError(result.code, result.detail);
      return;
    case JobEnd::kRunCancelled: return;
  }
}

}  // namespace

JobResult RunFileJob(const FileJob &job) {
  FileRun run{job, {}, {}, 0, {}};
  run.job.detail = &run.detail;
  JobResult result;
  switch (job.mode) {
    case Mode::kEncrypt: result = RunPhases(kEncryptPhases, run); break;
    case Mode::kDecrypt: result = RunPhases(kDecryptPhases, run); break;
    case Mode::kInfo: result = RunPhases(kInfoPhases, run); break;
  }
  result.detail = run.detail;
  Report(run, result);
  return result;
}

}  // namespace pixveil
