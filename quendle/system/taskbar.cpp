// taskbar.cpp -- the host's hidden top-level window, the one that carries its
// task-bar button: finding it, showing or hiding it, asking if it shows.
#include "platform/desktop.h"
#include "quendle.h"

QUENDLE_API int32_t QCALL FindHiddenTopWindow(void) {
  // Window handles are 32-bit values on every platform, also in 64-bit processes.
  return static_cast<int32_t>(platform::FirstThreadWindowWithSystemMenu());
}

QUENDLE_API int32_t QCALL SetTaskVisible(int16_t show) {
  intptr_t window = platform::FirstThreadWindowWithSystemMenu();
  return window && platform::ShowTopWindow(window, show != 0) ? -1 : 0;
}

QUENDLE_API int32_t QCALL IsTaskVisible(void) {
  intptr_t window = platform::FirstThreadWindowWithSystemMenu();
  return window && platform::IsTopWindowVisible(window) ? -1 : 0;
}
