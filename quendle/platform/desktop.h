// desktop.h -- the seam to the platform's desktop: wallpaper, system metrics,
// the clipboard, the host's task-bar window, keyboard events, messages to
// controls and the rich-edit control's stream-out. Linux has no desktop:
// metrics are 0, the clipboard is empty, there is no window, and every
// request fails with ERROR_CALL_NOT_IMPLEMENTED (120) recorded for GetError.
#ifndef QUENDLE_PLATFORM_DESKTOP_H
#define QUENDLE_PLATFORM_DESKTOP_H

#include <cstdint>

namespace platform {

// Sets the desktop wallpaper to a picture file (an empty path: none), saving
// the setting and telling the other windows; true when the platform accepted it.
bool SetDesktopWallpaper(const char *path);

// GetSystemMetrics for an SM_ index; 0 where there is none.
int32_t SystemMetric(int32_t index);

// Number of formats on the clipboard; 0 also when it cannot be asked.
uint32_t ClipboardFormatCount();

// The first top-level window of the calling thread whose style includes
// WS_SYSMENU; 0 when none has it.
intptr_t FirstThreadWindowWithSystemMenu();
// Shows or hides a window; gives whether it was visible before.
bool ShowTopWindow(intptr_t window, bool show);
bool IsTopWindowVisible(intptr_t window);

// Receives one chunk of a control's stream-out: gives the bytes it took.
using StreamChunkSink = uint32_t (*)(void *context, const char *bytes, uint32_t count);

// What the library sends to other windows and to the keyboard queue, behind
// one table so tests can watch it without touching the real desktop.
struct DesktopInput {
  // keybd_event: a virtual key, a scan code and KEYEVENTF_ flags.
  void (*keyEvent)(uint8_t virtualKey, uint8_t scanCode, uint32_t flags);
  // SendMessageA; the reply.
  intptr_t (*sendMessage)(intptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // EM_STREAMOUT with SF_RTF, each chunk handed to sink; false when the
  // control could not be asked.
  bool (*streamOutRtf)(intptr_t window, StreamChunkSink sink, void *context);
};

const DesktopInput &Desktop();
// Tests put a fake table in place; null restores the platform's.
void SetDesktopForTesting(const DesktopInput *fake);

}  // namespace platform

#endif
