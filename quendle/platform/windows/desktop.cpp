// desktop.cpp (Windows) -- wallpaper, metrics, clipboard, the task-bar window,
// keyboard events and messages through user32.
#include "platform/desktop.h"

#include <windows.h>
#include <richedit.h>

namespace platform {
namespace {

HWND Window(intptr_t window) { return reinterpret_cast<HWND>(window); }

// Enumeration goes on while this returns TRUE. The first window whose style has WS_SYSMENU is
// stored through found, the address of an HWND, and FALSE stops the walk there.
BOOL CALLBACK TakeWindowWithSystemMenu(HWND window, LPARAM found) {
  if (!(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU)) return TRUE;
  *reinterpret_cast<HWND *>(found) = window;
  return FALSE;
}

void SendKey(uint8_t virtualKey, uint8_t scanCode, uint32_t flags) { keybd_event(virtualKey, scanCode, flags, 0); }

intptr_t Send(intptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return SendMessageA(Window(window), message, wParam, lParam);
}

struct StreamTarget {
  StreamChunkSink sink;
  void *context;
};

// cookie is the StreamTarget set up by StreamOut. taken reports how many bytes the sink accepted,
// and it is 0 when count is 0.
DWORD CALLBACK PassChunk(DWORD_PTR cookie, LPBYTE bytes, LONG count, LONG *taken) {
  auto *target = reinterpret_cast<StreamTarget *>(cookie);
  *taken = count > 0 ? static_cast<LONG>(target->sink(target->context, reinterpret_cast<const char *>(bytes),
                                                      static_cast<uint32_t>(count)))
                     : 0;
  // Returning 0 lets the control go on streaming chunks.
  return 0;
}

bool StreamOut(intptr_t window, StreamChunkSink sink, void *context) {
  // target lives on this stack frame, which is enough because SendMessageA does not return until
  // the stream has finished.
  StreamTarget target = {sink, context};
  EDITSTREAM stream = {};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&target);
  stream.pfnCallback = PassChunk;
  // The content is streamed out as RTF, chunk by chunk, through PassChunk into the caller's sink.
  SendMessageA(Window(window), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  return stream.dwError == 0;
}

// The real user32 calls. Desktop() hands out whichever table gInput points at, so a test can swap
// in its own.
const DesktopInput kPlatformInput = {SendKey, Send, StreamOut};
const DesktopInput *gInput = &kPlatformInput;

}  // namespace

bool SetDesktopWallpaper(const char *path) {
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char *>(path),
                               SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) == 1;
}

int32_t SystemMetric(int32_t index) { return GetSystemMetrics(index); }

uint32_t ClipboardFormatCount() { return static_cast<uint32_t>(CountClipboardFormats()); }

intptr_t FirstThreadWindowWithSystemMenu() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeWindowWithSystemMenu, reinterpret_cast<LPARAM>(&found));
  return reinterpret_cast<intptr_t>(found);
}

bool ShowTopWindow(intptr_t window, bool show) { return ShowWindow(Window(window), show ? SW_SHOW : SW_HIDE) != 0; }

bool IsTopWindowVisible(intptr_t window) { return IsWindowVisible(Window(window)) != 0; }

const DesktopInput &Desktop() { return *gInput; }
// Passing null puts the platform table back.
void SetDesktopForTesting(const DesktopInput *fake) { gInput = fake ? fake : &kPlatformInput; }

}  // namespace platform
