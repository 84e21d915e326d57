// info.cpp -- the /I report: what a file's container header says, with the
// protected fields shown only when a password is given. It reads nothing
// beyond the first bytes it took from the file.
#include "info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "container.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "rtf.h"
#include "streaming.h"

namespace pixveil {
namespace {

// What the report has learnt of a header so far.
struct HeaderReport {
  const char *header;    // the marker's first byte
  long available;        // bytes read from there on
  int32_t dataSize;      // the data length the bitmap records
  long long imageSize;   // the size the image should have
  const char *password;  // empty for none
  bool ok = false;       // the password still looks right
  int32_t recorded = 0;  // the size the header records, when positive
};

// What the bitmap header records as its data length, read with the
// codec's own checks on a copy of exactly the header bytes that were read.
int32_t RecordedDataSize(const char *data, long available) {
  if (available < 54) return 0;
  OwnedString headerBytes(os::NewByteString(data, static_cast<uint32_t>(available < 62 ? available : 62)));
  return headerBytes ? BMPDataSize(headerBytes.get()) : 0;
}

const char *CompressionName(uint8_t type) {
  switch (type) {
    case 0: return "None";
    case 1: return "RLE";
    case 2: return "ZLIB";
    default: return "Unknown";
  }
}

const char *FormatName(uint8_t format) {
  switch (format) {
    case 0: return "None";
    case 1: return "In-Situ RTF Edit";
    case 2: return "Attachment File";
    default: return "Unknown";
  }
}

// The text in red, then back to normal.
void PrintInRed(const char *text) {
  SetAttribute(kError);
  Print("%s", text);
  SetAttribute(kNormal);
}

// "Possibly OK" only says that the deciphered size is positive, which a
// wrong password gives about half of the time; the attachment's lines hold
// it against the real sizes.
void ShowPasswordCheck(HeaderReport *report) {
  if (!*report->password) {
    Print("\xFE No password given:      Can't decode payload checksum\n");
    return;
  }
  const int32_t rc = DecipherRecordedSize(report->header + kRecordedSizeOffset, report->password);
  Print("\xFE Password valid?:        ");
  report->ok = rc > 0;
  if (report->ok)
    Print("Possibly OK\n");
  else
    PrintInRed("* INVALID PASSWORD *\n");
  report->recorded = rc > 0 ? rc : 0;
  Print("\xFE Recorded payload:       ");
  const std::string recorded = GroupDigits(report->recorded) + " byte(s)\n";
  if (report->recorded > 0)
    Print("%s", recorded.c_str());
  else
    PrintInRed(recorded.c_str());
}

void ShowClearFields(const HeaderReport &report) {
  Print("\xFE Notewell encrypted?:     ");
  SetAttribute(kSuccess);
  Print("YES\n");
  SetAttribute(kNormal);
  Print("\xFE Compression type:       %s\n", CompressionName(static_cast<uint8_t>(report.header[kCompressionOffset])));
  Print("\xFE Document format:        %s\n", FormatName(static_cast<uint8_t>(report.header[kFormatOffset])));
}

// The name's length, the header's, and the stored payload's size when the
// recorded size is the image's real one. Without a password there is no
// recorded size to judge the payload by; the line would only claim a
// password was wrong that was never given.
void ShowAttachmentSizes(HeaderReport *report, size_t nameLength) {
  if (nameLength == 0) {
    Print("\xFE Attachment file?:       NO\n");
    Print("\xFE Notewell Header length:  %i byte(s)\n", static_cast<int>(kFixedHeaderLength));
    return;
  }
  Print("\xFE Attachment name length: %i character(s)\n", static_cast<int>(nameLength));
  Print("\xFE Notewell Header length:  %i byte(s)\n", static_cast<int>(nameLength + kFixedHeaderLength));
  if (!*report->password) return;
  Print("\xFE Attachment file size:   ");
  if (report->imageSize == report->recorded) {
    const long long stored =
        static_cast<long long>(report->dataSize) - static_cast<long long>(nameLength + kFixedHeaderLength);
    Print("%s byte(s)\n", GroupDigits(stored).c_str());
  } else {
    PrintInRed(" * INVALID PASSWORD *\n");
    report->ok = false;
  }
}

// The stored name, when the password still looks right; a deciphered name
// shorter than its stored length betrays a wrong password.
void ShowAttachmentName(const HeaderReport &report, size_t nameLength) {
  Print("\xFE Attachment filename:    ");
  if (nameLength == 0) {
    Print("No filename\n");
    return;
  }
  if (kNameOffset + nameLength > static_cast<size_t>(report.available)) return;
  std::string field(report.header + kNameOffset, nameLength);
  HeaderCipher(&field[0], static_cast<int32_t>(nameLength), report.password);
  if (field[0] == '\0') return;
  if (std::strlen(field.c_str()) != nameLength) {
    Print("\xFE Password confirmation:   INVALID PASSWORD\n");
    return;
  }
  SetAttribute(kSuccess);
  Print("%s\n", VisibleName(NameFromStored(field.c_str())).c_str());
  SetAttribute(kNormal);
}

// The header part of the report: data is the bitmap's first byte, of which
// available bytes were read; imageSize is the size the image should have.
void ShowHeaderInfo(const char *data, long available, long long imageSize, const char *password) {
  if (available < 0) available = 0;
  const int32_t dataSize = RecordedDataSize(data, available);
  Print("\xFE Actual payload size:    %s byte(s) (including header)\n", GroupDigits(dataSize).c_str());

  // Only a marker whose fixed fields were read counts.
  const long h = FindHeaderMarker(data, static_cast<size_t>(available));
  if (h < 0 || static_cast<size_t>(h) + kFixedHeaderLength > static_cast<size_t>(available)) {
    Print("\n");
    return;
  }
  HeaderReport report{data + h, available - h, dataSize, imageSize, password ? password : ""};
  ShowPasswordCheck(&report);
  ShowClearFields(report);
  if (static_cast<uint8_t>(report.header[kFormatOffset]) == kFormatAttachment) {
    const size_t nameLength = static_cast<uint8_t>(report.header[kNameLengthOffset]);
    ShowAttachmentSizes(&report, nameLength);
    if (report.ok) ShowAttachmentName(report, nameLength);
  }
  Print("\n");
}

// The report's body: a bitmap, an RTF document around one, or neither.
void ShowContainer(const ProbeBytes &probe, int32_t size, const char *password) {
  const char *bytes = probe.bytes.get();
  const long got = static_cast<long>(probe.got);
  long offset = 0;
  int32_t count = 0;
  if (LooksLikeBitmap(bytes, probe.got)) {
    Print("\xFE BMP size:               %s byte(s) (including header)\n", GroupDigits(size).c_str());
    ShowHeaderInfo(bytes, got, size, password);
  } else if (!FindRtfPicture(bytes, probe.got, &offset, &count)) {
    Print("\xFE This is not an Notewell encrypted file\n\n");
  } else {
    Print("\xFE This is an RTF format file with embedded Windows BMP image\n");
    Print("\xFE File length:            %s byte(s)\n", GroupDigits(size).c_str());
    Print("\xFE RTF BMP block size:     %s byte(s)\n", GroupDigits(count).c_str());
    Print("\xFE BMP-filesize diff:      %s byte(s)\n", GroupDigits(static_cast<long long>(size) - count).c_str());
    const long available = offset < got ? got - offset : 0;
    ShowHeaderInfo(bytes + (available > 0 ? offset : 0), available, count, password);
  }
}

}  // namespace

ErrorCode ShowFileInfo(const FileJob &job) {
  const char *path = job.inputPath.c_str();
  if (!os::PathExists(path)) {
    Print("File: \"%s\" was not found\n", VisibleName(path).c_str());
    return kFileNotFound;
  }
  const int32_t size = InputFileLength(path);
  if (size <= 0) return kNothingDone;
  ProbeBytes probe;
  {
    InputFile file(os::OpenFile(path, "rb"));
    if (!file) return kOpenInputFailed;
    const ErrorCode code = ReadProbe(file.get(), /*announce=*/false, &probe);
    if (code != kOk) return code;
  }
  Print("\n\xFE File Information for: \"%s\"\n", VisibleName(job.name).c_str());
  Print("-------------------------------------------------------------\n");
  if (!job.password.empty()) Print("\xFE Attempting to get protected info with given password\n");
  ShowContainer(probe, size, job.password.c_str());
  return kOk;
}

}  // namespace pixveil
