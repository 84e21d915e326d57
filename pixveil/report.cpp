// report.cpp -- the one table of messages for the per-file error codes.
#include "report.h"

#include <initializer_list>

#include "output.h"
#include "paths.h"

namespace pixveil {
namespace {

// Each code's text, or nullptr for a code the table lacks (0, 1, 33, 34, 41 to 44 and any above
// 52), which PrintMessage then reports by its number instead. Codes 2 to 26 and 35 to 40 carry no
// marks and print as they stand.
const char *ErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found\n";
    case 3: return "Failed to open input file\n";
    case 4: return "Failed to open output file\n";
    case 5: return "Invalid filename/filename is empty\n";
    case 6: return "Failed to read input file\n";
    case 7: return "Failed to write output file\n";
    case 8: return "Out of memory\n";
    case 9: return "Password not given\n";
    case 10: return "User cancelled\n";
    case 11: return "File is not encrypted\n";
    case 12: return "File is not a recognised Notewell type (BMP or RTF format)\n";
    case 13: return "Decryption failure\n";
    case 14: return "Failed to create file jeader\n";
    case 15: return "Failed to encode data as BMP\n";
    case 16: return "Password given is not valid for this file\n";
    case 17: return "Attachment type file with unknown rilename\n";
    case 18: return "Data is flagged as compressed but isn't (corrupted file)\n";
    case 19: return "File read mismatch reading input file\n";
    case 20: return "Data de-compression error\n";
    case 21: return "Not enough free disk space\n";
    case 22: return "No Files found matching the filespec\n";
    case 23: return "Unknown file type\n";
    case 24: return "No files found matching the filespec\n";
    case 25: return "The stored name would replace the file being decrypted\n";
    case 26: return "File is too large for a container (the limit is just under 2 GB)\n";
    // These name the file (the subject) and most say why (the reason).
    case 27: return "Cannot open \"%s\": %s\n";
    case 28: return "Cannot write \"%s\": %s\n";
    case 29: return "\"%s\" is cut short: %s\n";
    case 30: return "\"%s\" is empty (0 bytes): skipped\n";
    case 31: return "Cannot read \"%s\" from standard input: %s\n";
    case 32: return "Cannot write \"%s\" to standard output: %s\n";
    // A stored name or a header that cannot be used.
    case 35: return "Stored file name is too long for a file name on this system\n";
    case 36: return "No Notewell header found in the file\n";
    case 37: return "The Notewell header is cut short by the end of the file\n";
    case 38: return "The container's bitmap header is damaged\n";
    case 39: return "The container holds no data after its header\n";
    case 40: return "The Notewell header names an unknown document format\n";
    case 45: return "Picture in \"%s\" is scaled: %s\n";
    case 46: return "Picture in \"%s\" is recoloured: %s\n";
    case 47: return "Picture in \"%s\" is cropped: %s\n";
    case 48: return "No picture in \"%s\" holds a container: %s\n";
    case 49: return "\"%s\" is damaged: %s\n";
    case 50: return "Picture in \"%s\" is of a kind pixveil does not read: %s\n";
    case 51: return "Cannot keep the picture found in \"%s\" for decryption: %s\n";
    case 52:
      return "The picture in \"%s\" does not keep the data's exact length: the shortest was taken, which is "
             "right for about 255 files in 256\n";
    default: return nullptr;
  }
}

// The message with its "%s" marks filled in: the subject, then the reason.
std::string Filled(const char *message, const ProblemDetail &detail) {
  // The marks are filled by plain search and replace, in order: subject first, reason second. Each
  // search resumes after the value just inserted, so a "%s" inside a file name is left as it is.
  // For code 27 with subject a.txt and reason "permission denied", the result is Cannot open
  // "a.txt": permission denied. A text with one mark, such as code 30's, takes only the subject.
  std::string text = message;
  size_t at = 0;
  // Both values pass through VisibleName, the reason as well as the file name.
  for (const std::string &value : {VisibleName(detail.subject), VisibleName(detail.reason)}) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

void PrintMessage(ErrorCode code, const ProblemDetail &detail) {
  // The filled text goes in as the argument to "%s" rather than as the format, so a percent sign
  // in a name or reason is printed as it stands.
  if (const char *message = ErrorMessage(code))
    Print("%s", Filled(message, detail).c_str());
  else
    Print("Unhandled Error %i\n", static_cast<int>(code));
}

}  // namespace

void PrintError(ErrorCode code, const ProblemDetail &detail) {
  // The colour is set before the prefix and put back to normal only after the message, so the
  // whole line, prefix included, shows in the error colour.
  SetAttribute(kError);
  Print("\xFE Error: ");
  PrintMessage(code, detail);
  SetAttribute(kNormal);
}

void PrintNote(ErrorCode code, const ProblemDetail &detail) {
  // Has the same shape as PrintError but uses the progress colour and has no "Error:" prefix.
  SetAttribute(kProgress);
  Print("\xFE ");
  PrintMessage(code, detail);
  SetAttribute(kNormal);
}

std::string ProblemReason(const os::FileProblem &problem) {
  // kNone still gets words, so a two-mark message never ends with an empty reason. kOther, and any
  // kind the switch does not list, leaves the switch and gives the system's own number, for
  // example "system error 112" for a systemCode of 112.
  switch (problem.kind) {
    case os::FileProblemKind::kNone: return "the system gave no reason";
    case os::FileProblemKind::kDenied: return "permission denied";
    case os::FileProblemKind::kMissing: return "no such file or folder";
    case os::FileProblemKind::kIsFolder: return "it is a folder";
    case os::FileProblemKind::kNameTooLong: return "the name is too long";
    case os::FileProblemKind::kDiskFull: return "the disk is full";
    case os::FileProblemKind::kReadOnlyFileSystem: return "the disk is read-only";
    case os::FileProblemKind::kBrokenPipe: return "the reading end was closed";
    case os::FileProblemKind::kOther: break;
  }
  return "system error " + std::to_string(problem.systemCode);
}

}  // namespace pixveil
