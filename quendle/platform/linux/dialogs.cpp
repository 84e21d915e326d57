// dialogs.cpp (Linux) -- no standard dialogs, shell or mail client: the
// dialogs answer as cancelled, the shell refuses, the mail module is missing.
#include "platform/dialogs.h"

#include "platform/linux/unsupported.h"

namespace platform {
namespace {

bool NoFileDialog(const FileDialogRequest &, char *) {
  RecordUnsupported();
  return false;
}

bool NoColourDialog(ColourRequest *) {
  RecordUnsupported();
  return false;
}

// Any answer of 32 or less is a refusal; 0 is the one that names no reason.
intptr_t NoShell(const char *) {
  RecordUnsupported();
  return 0;
}

bool NoMail(const MailRequest &, uint32_t *) {
  RecordUnsupported();
  return false;
}

const DialogServices kPlatformDialogs = {NoFileDialog, NoColourDialog, NoShell, NoMail};
const DialogServices *gDialogs = &kPlatformDialogs;

}  // namespace

const DialogServices &Dialogs() { return *gDialogs; }
void SetDialogsForTesting(const DialogServices *fake) { gDialogs = fake ? fake : &kPlatformDialogs; }

}  // namespace platform
