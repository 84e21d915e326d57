// dialogs.h -- the seam to the platform's standard dialogs, the shell and the
// mail client. All four go through one table so tests can answer them in
// place of a person. Linux has none of them: the dialogs report a cancel,
// the shell refuses and the mail module is missing.
#ifndef QUENDLE_PLATFORM_DIALOGS_H
#define QUENDLE_PLATFORM_DIALOGS_H

#include <cstdint>

namespace platform {

// Dialog flags the library sets itself.
constexpr uint32_t kOpenFileExplorer = 0x80000;   // OFN_EXPLORER
constexpr uint32_t kColourRgbInit = 0x001;        // CC_RGBINIT
constexpr uint32_t kColourFullOpen = 0x002;       // CC_FULLOPEN
constexpr uint32_t kColourAnyColour = 0x100;      // CC_ANYCOLOR
constexpr uint32_t kColourSolidColour = 0x080;    // CC_SOLIDCOLOR
constexpr uint32_t kMailLogonAndDialog = 9;       // MAPI_LOGON_UI | MAPI_DIALOG
constexpr uint32_t kFileDialogPathSize = 260;     // the file-name buffer the dialog fills

struct FileDialogRequest {
  bool save;                 // the save dialog rather than the open one
  intptr_t owner;
  const char *filter;        // description and pattern pairs, each ended by a zero byte, then one more
  const char *title;
  const char *initialDirectory;  // null: the current directory
  uint32_t flags;
};

struct ColourRequest {
  intptr_t owner;
  uint32_t colour;           // in: the initial colour; out: the chosen one
  uint32_t *customColours;   // 16 entries, kept between calls
  uint32_t flags;
};

struct MailRequest {
  intptr_t owner;
  const char *subject;
  const char *body;          // null: no text
  const char *attachment;    // null: no file; else sent under its own name
  uint32_t flags;
};

struct DialogServices {
  // Runs the dialog; true with the chosen path in path (kFileDialogPathSize
  // bytes) when the user chose a file, false on cancel or failure.
  bool (*fileDialog)(const FileDialogRequest &request, char *path);
  // True when the user chose a colour (then in request->colour).
  bool (*chooseColour)(ColourRequest *request);
  // Opens a document, program or address with the shell's "open" verb; the
  // shell's answer (above 32 means accepted).
  intptr_t (*shellOpen)(const char *target);
  // Hands a message to the mail client; false when the mail module or its
  // entry point is missing, else true with the client's answer in *answer.
  bool (*sendMail)(const MailRequest &request, uint32_t *answer);
};

const DialogServices &Dialogs();
// Tests put a fake table in place; null restores the platform's.
void SetDialogsForTesting(const DialogServices *fake);

}  // namespace platform

#endif
