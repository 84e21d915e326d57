// desktop.cpp (Linux) -- no desktop: no wallpaper, metrics of 0, an empty
// clipboard, no task-bar window; keys and messages go nowhere.
#include "platform/desktop.h"

#include "platform/linux/unsupported.h"

namespace platform {
namespace {

void DropKey(uint8_t, uint8_t, uint32_t) { RecordUnsupported(); }

intptr_t DropMessage(intptr_t, uint32_t, uintptr_t, intptr_t) {
  RecordUnsupported();
  return 0;
}

bool NoStream(intptr_t, StreamChunkSink, void *) {
  RecordUnsupported();
  return false;
}

const DesktopInput kPlatformInput = {DropKey, DropMessage, NoStream};
const DesktopInput *gInput = &kPlatformInput;

}  // namespace

bool SetDesktopWallpaper(const char *) {
  RecordUnsupported();
  return false;
}

int32_t SystemMetric(int32_t) { return 0; }
uint32_t ClipboardFormatCount() { return 0; }
intptr_t FirstThreadWindowWithSystemMenu() { return 0; }

bool ShowTopWindow(intptr_t, bool) {
  RecordUnsupported();
  return false;
}

bool IsTopWindowVisible(intptr_t) { return false; }

const DesktopInput &Desktop() { return *gInput; }
void SetDesktopForTesting(const DesktopInput *fake) { gInput = fake ? fake : &kPlatformInput; }

}  // namespace platform
