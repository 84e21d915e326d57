// dialogs.cpp (Windows) -- the open, save and colour dialogs (comdlg32), the
// shell's "open" verb (shell32) and Simple MAPI, whose module is looked up by
// name at each call.
#include "platform/dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <mapi.h>
#include <shellapi.h>

namespace platform {
namespace {

// path must hold kFileDialogPathSize chars, since nMaxFile says so. It is emptied first so the
// dialog opens with no file name filled in.
bool RunFileDialog(const FileDialogRequest &request, char *path) {
  char title[kFileDialogPathSize] = "";
  char currentDirectory[MAX_PATH + 1] = "";
  const char *initial = request.initialDirectory;
  if (!initial) {
    DWORD length = GetCurrentDirectoryA(sizeof currentDirectory, currentDirectory);
    // A length of 0 means the call failed, and one at or above the buffer size is the size it
    // would need. In both cases no initial directory is given, and the dialog picks its own.
    initial = length > 0 && length < sizeof currentDirectory ? currentDirectory : nullptr;
  }
  path[0] = '\0';
  OPENFILENAMEA dialog = {};
  // The record without the later extension fields, as older systems expect.
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  dialog.hwndOwner = reinterpret_cast<HWND>(request.owner);
  dialog.lpstrFilter = request.filter;
  dialog.lpstrFile = path;
  dialog.nMaxFile = kFileDialogPathSize;
  dialog.lpstrFileTitle = title;
  dialog.nMaxFileTitle = sizeof title;
  dialog.lpstrTitle = request.title;
  dialog.lpstrInitialDir = initial;
  dialog.Flags = request.flags;
  // The same record drives both dialogs, and request.save chooses between them. Cancel and failure
  // both give false.
  BOOL chosen = request.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  return chosen != FALSE;
}

bool RunColourDialog(ColourRequest *request) {
  CHOOSECOLORA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = reinterpret_cast<HWND>(request->owner);
  dialog.rgbResult = request->colour;
  // The dialog reads and writes the caller's custom colour table in place, so customColours must
  // hold the sixteen COLORREF entries the dialog uses.
  dialog.lpCustColors = reinterpret_cast<COLORREF *>(request->customColours);
  dialog.Flags = request->flags;
  // On cancel or failure request->colour keeps its old value.
  if (ChooseColorA(&dialog) != 1) return false;
  request->colour = dialog.rgbResult;
  return true;
}

intptr_t ShellOpen(const char *target) {
  // The return is the HINSTANCE value ShellExecute gives: above 32 on success, an error code
  // otherwise.
  return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL));
}

bool SendMail(const MailRequest &request, uint32_t *answer) {
  // The module is loaded for this one call and freed on every path out.
  HMODULE mapi = LoadLibraryA("MAPI32.DLL");
  if (!mapi) return false;
  auto send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void *>(GetProcAddress(mapi, "MAPISendMail")));
  if (!send) {
    FreeLibrary(mapi);
    return false;
  }
  char noName[1] = "";
  MapiFileDesc file = {};
  file.nPosition = 0xFFFFFFFFu;  // not placed in the text
  file.lpszPathName = const_cast<char *>(request.attachment);
  file.lpszFileName = noName;    // the mail shows the file's own name
  MapiMessage message = {};
  message.lpszSubject = const_cast<char *>(request.subject);
  message.lpszNoteText = const_cast<char *>(request.body);
  if (request.attachment) {
    message.nFileCount = 1;
    message.lpFiles = &file;
  }
  *answer = send(0, static_cast<ULONG_PTR>(request.owner), &message, request.flags, 0);
  FreeLibrary(mapi);
  return true;
}

const DialogServices kPlatformDialogs = {RunFileDialog, RunColourDialog, ShellOpen, SendMail};
const DialogServices *gDialogs = &kPlatformDialogs;

}  // namespace

const DialogServices &Dialogs() { return *gDialogs; }
// Null puts the platform table back.
void SetDialogsForTesting(const DialogServices *fake) { gDialogs = fake ? fake : &kPlatformDialogs; }

}  // namespace platform
