// uihelpers.cpp -- small helpers for a host's user interface: a screen image
// to the clipboard by the Print Screen key, and the undo state of edit controls.
#include "platform/desktop.h"
#include "quendle.h"

namespace {

constexpr uint8_t kAltKey = 18;          // VK_MENU
constexpr uint8_t kPrintScreenKey = 44;  // VK_SNAPSHOT
constexpr uint32_t kKeyUp = 2;           // KEYEVENTF_KEYUP
constexpr uint32_t kCanUndo = 0x00C6;    // EM_CANUNDO
constexpr uint32_t kCanRedo = 0x0455;    // EM_CANREDO

int32_t AskEditControl(int32_t window, uint32_t message) {
  return platform::Desktop().sendMessage(window, message, 0, 0) != 0 ? -1 : 0;
}

}  // namespace

QUENDLE_API void QCALL PrintScreen(void) {
  const platform::DesktopInput &input = platform::Desktop();
  if (WindowsVersionMajor() < 5) {
    // Alt with Print Screen: an image of the active window.
    input.keyEvent(kAltKey, 0, 0);
    input.keyEvent(kPrintScreenKey, 0, 0);
    input.keyEvent(kPrintScreenKey, 0, kKeyUp);
    input.keyEvent(kAltKey, 0, kKeyUp);
  } else {
    // Print Screen alone with scan code 1: an image of the whole screen.
    input.keyEvent(kPrintScreenKey, 1, 0);
  }
}

QUENDLE_API int32_t QCALL CanUndo(int32_t window) { return AskEditControl(window, kCanUndo); }
QUENDLE_API int32_t QCALL CanRedo(int32_t window) { return AskEditControl(window, kCanRedo); }
