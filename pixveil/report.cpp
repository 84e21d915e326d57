// report.cpp -- the one table of messages for the per-file error codes.
#include "report.h"

#include "output.h"

namespace pixveil {
namespace {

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
    default: return nullptr;
  }
}

}  // namespace

void PrintError(ErrorCode code) {
  SetAttribute(kError);
  Print("\xFE Error: ");
  if (const char *message = ErrorMessage(code))
    Print("%s", message);
  else
    Print("Unhandled Error %i\n", static_cast<int>(code));
  SetAttribute(kNormal);
}

}  // namespace pixveil
