// console.cpp -- the text console a host opens, writes to and reads from.
// One process-wide state holds the standard handles as last read; every
// output, cursor and colour call uses the stored output handle, so a host
// that redirects its standard handles sees the change at its next
// OpenConsole (or Cls, while no output handle is known).
#include "console/console.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "frame/bytestring.h"
#include "platform/console.h"
#include "quendle.h"

namespace console {
namespace {

struct ConsoleState {
  bool allocated;  // OpenConsole made the console
  bool open;       // a usable output handle is known
  bool html;       // WriteLn ends lines with "<br>\r\n"
  platform::ConsoleHandle input;
  platform::ConsoleHandle output;
  intptr_t window;  // the active window when OpenConsole was last called
};

ConsoleState gState{};

constexpr char kLineEnd[] = "\r\n";
constexpr char kHtmlLineEnd[] = "<br>\r\n";
constexpr uint32_t kTitleCap = 1024;
// A console hands over one typed line per read; a larger request is read as
// this much, so a huge count never becomes a huge buffer.
constexpr int32_t kLongestRead = 65536;
constexpr auto kKeyPollInterval = std::chrono::milliseconds(200);
constexpr uint8_t kPlainAttribute = 7;

void RefreshOutputHandles() {
  gState.output = platform::StandardHandle(platform::StandardStream::kOutput);
  if (gState.output != platform::kInvalidConsoleHandle) gState.open = true;
}

bool WriteBytes(const char *bytes, size_t len) {
  if (len == 0) return false;
  return platform::WriteConsoleBytes(gState.output, bytes, static_cast<uint32_t>(len)) > 0;
}

// The cursor's 1-based column or row; 0 when it cannot be read.
int16_t CursorCoordinate(bool wantColumn) {
  int32_t column = 0, row = 0;
  if (!platform::CursorPosition(gState.output, &column, &row)) return 0;
  return static_cast<int16_t>((wantColumn ? column : row) + 1);
}

}  // namespace

intptr_t Open() {
  if (platform::AllocateConsole()) gState.allocated = true;
  gState.window = platform::ActiveWindow();
  gState.input = platform::StandardHandle(platform::StandardStream::kInput);
  gState.output = platform::StandardHandle(platform::StandardStream::kOutput);
  if (gState.output == platform::kInvalidConsoleHandle) return 0;
  gState.open = true;
  return gState.output;
}

bool WriteLine(const char *text) {
  if (!gState.output) return false;
  if (text) WriteBytes(text, std::strlen(text));
  const char *end = gState.html ? kHtmlLineEnd : kLineEnd;
  return WriteBytes(end, std::strlen(end));
}

bool WriteText(const char *text) {
  if (!gState.output || !text) return false;
  return WriteBytes(text, std::strlen(text));
}

int16_t WaitForKey(const char *prompt) {
  if (prompt && *prompt) WriteLine(prompt);
  int16_t key = 0;
  // Without an input handle no key can ever come: waiting would never end.
  if (gState.input) {
    while ((key = InKey()) == 0) std::this_thread::sleep_for(kKeyPollInterval);
  }
  WriteLine(kLineEnd);
  return key;
}

void ResetStateForTesting() { gState = ConsoleState{}; }

}  // namespace console

using console::gState;

QUENDLE_API int32_t QCALL OpenConsole(void) { return static_cast<int32_t>(console::Open()); }

QUENDLE_API int32_t QCALL GetConsoleHandle(void) { return static_cast<int32_t>(gState.window); }

QUENDLE_API int32_t QCALL ConsoleOpen(void) { return gState.open ? -1 : 0; }

QUENDLE_API int32_t QCALL InNativeConsole(void) { return gState.allocated ? 0 : -1; }

QUENDLE_API int32_t QCALL CloseConsole(void) {
  gState.open = false;
  gState.allocated = false;
  return platform::ReleaseConsole();
}

QUENDLE_API void QCALL SetConsoleHTML(int16_t flag) { gState.html = flag != 0; }

QUENDLE_API int32_t QCALL WriteLn(const char *text) { return console::WriteLine(text) ? -1 : 0; }

QUENDLE_API int32_t QCALL Writes(const char *text) { return console::WriteText(text) ? -1 : 0; }

QUENDLE_API ByteString QCALL ReadLn(int32_t maxBytes) {
  if (!gState.input || maxBytes < 1) return nullptr;
  uint32_t cap = static_cast<uint32_t>(maxBytes < console::kLongestRead ? maxBytes : console::kLongestRead);
  std::vector<char> buffer(cap + 1);
  uint32_t got = platform::ReadConsoleBytes(gState.input, buffer.data(), cap);
  buffer[got] = '\0';
  if (got == 0 || buffer[0] == '\0') return nullptr;
  return frame::NewTextString(buffer.data());
}

QUENDLE_API int16_t QCALL InKey(void) {
  if (!gState.input) return 0;
  int32_t key = platform::TakePendingKeyPress(gState.input);
  if (key < 0) return 0;
  // The character code is a signed byte: codes 128..255 come back negative.
  return static_cast<int8_t>(static_cast<uint8_t>(key));
}

QUENDLE_API int16_t QCALL Pause(const char *prompt) { return console::WaitForKey(prompt); }

QUENDLE_API int32_t QCALL Cls(void) {
  if (!gState.output) console::RefreshOutputHandles();
  return platform::ClearScreen(gState.output);
}

QUENDLE_API int32_t QCALL SetConsoleAttributes(uint8_t foreground, uint8_t background) {
  // The background argument is already the colour times 16.
  auto attribute = static_cast<uint8_t>((background & 0xF0) | (foreground & 0x0F));
  return platform::SetTextAttribute(gState.output, attribute);
}

QUENDLE_API int32_t QCALL ClearConsoleAttributes(void) {
  return platform::SetTextAttribute(gState.output, console::kPlainAttribute);
}

QUENDLE_API int16_t QCALL WhereX(void) { return console::CursorCoordinate(true); }

QUENDLE_API int16_t QCALL WhereY(void) { return console::CursorCoordinate(false); }

QUENDLE_API void QCALL GotoXY(int16_t column, int16_t row) {
  int32_t x = column - 1, y = row - 1;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (platform::StandardHandle(platform::StandardStream::kOutput) == platform::kInvalidConsoleHandle) return;
  platform::MoveCursor(gState.output, x, y);
}

QUENDLE_API int32_t QCALL FlushConsole(void) {
  return gState.output ? platform::FlushOutput(gState.output) : 0;
}

QUENDLE_API int16_t QCALL setConsoleTitle(const char *title) {
  if (!title || !*title) return 0;
  return platform::SetTitle(title) ? -1 : 0;
}

QUENDLE_API ByteString QCALL getConsoleTitle(void) {
  char title[console::kTitleCap];
  uint32_t count = platform::GetTitle(title, sizeof title);
  if (count == 0) return nullptr;
  return frame::NewBinaryString(title, count < sizeof title ? count : sizeof title);
}

QUENDLE_API int32_t QCALL SetCursorVisible(int16_t flag) {
  return platform::SetCursorVisibility(gState.output, flag != 0);
}

QUENDLE_API int32_t QCALL IsCursorVisible(void) {
  bool visible = false;
  return platform::CursorVisibility(gState.output, &visible) && visible ? -1 : 0;
}

QUENDLE_API int32_t QCALL ShowConsole(void) {
  if (!gState.window) return 0;
  platform::ShowConsoleWindow(gState.window, platform::kShowShow);
  return platform::ShowConsoleWindow(gState.window, platform::kShowRestore);
}

QUENDLE_API int32_t QCALL HideConsole(void) {
  if (!gState.window) return 0;
  return platform::ShowConsoleWindow(gState.window, platform::kShowHide);
}

QUENDLE_API int32_t QCALL SetConsoleVisible(int16_t flag) {
  return platform::ShowConsoleWindow(gState.window, flag ? platform::kShowShow : platform::kShowHide);
}

QUENDLE_API int32_t QCALL IsConsoleVisible(void) {
  return platform::ConsoleWindowVisible(gState.window) ? -1 : 0;
}

QUENDLE_API void QCALL PrintDebug(const char *text) {
  if (text && *text) platform::DebuggerOutput(text);
}

QUENDLE_API void QCALL ExitProgram(int32_t code) {
  CloseConsole();
  platform::EndProcess(code);
}
