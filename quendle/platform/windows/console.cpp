// console.cpp (Windows) -- the console through kernel32 and the window that
// shows it through user32.
#include "platform/console.h"

#include <windows.h>

#include <vector>

namespace platform {
namespace {

// ConsoleHandle carries the kernel32 HANDLE bit for bit, so this cast only restores the type the
// system calls expect.
HANDLE Native(ConsoleHandle handle) { return reinterpret_cast<HANDLE>(handle); }

HWND Window(intptr_t window) { return reinterpret_cast<HWND>(window); }

// Returned once scripted input is used up or cannot be read, so a caller waiting for a key still
// gets one.
constexpr int32_t kEndOfScriptKey = 27;  // ESC

// A standard input that is no console (a file or a pipe) gives its bytes as
// key presses, one per call; once it has ended every call reads ESC, so a host
// waiting for a key cannot wait for ever.
int32_t TakeScriptedKey(HANDLE input) {
  // A pipe is peeked first, so a read is made only when a byte is already waiting; with nothing
  // waiting the call returns -1 at once. A broken or closed pipe makes the peek fail, which ends
  // the script with ESC.
  if (GetFileType(input) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return kEndOfScriptKey;
    if (available == 0) return -1;
  }
  unsigned char key = 0;
  DWORD got = 0;
  // At end of a file or pipe ReadFile succeeds with got 0, and that reads as ESC just like a
  // failed read.
  if (!ReadFile(input, &key, 1, &got, nullptr) || got == 0) return kEndOfScriptKey;
  // The byte is returned as unsigned char, 0 to 255, so -1 stays free to mean that no key is
  // waiting.
  return key;
}

}  // namespace

bool AllocateConsole() { return AllocConsole() != 0; }

int32_t ReleaseConsole() { return FreeConsole(); }

intptr_t ActiveWindow() { return reinterpret_cast<intptr_t>(GetActiveWindow()); }

ConsoleHandle StandardHandle(StandardStream stream) {
  // Any stream other than input or output maps to standard error.
  DWORD which = stream == StandardStream::kInput    ? STD_INPUT_HANDLE
                : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                    : STD_ERROR_HANDLE;
  return reinterpret_cast<ConsoleHandle>(GetStdHandle(which));
}

uint32_t WriteConsoleBytes(ConsoleHandle output, const char *bytes, uint32_t len) {
  DWORD written = 0;
  // One WriteFile call: the count returned may be below len, and it is 0 when the call failed.
  if (!WriteFile(Native(output), bytes, len, &written, nullptr)) return 0;
  return written;
}

uint32_t ReadConsoleBytes(ConsoleHandle input, char *buf, uint32_t cap) {
  DWORD got = 0;
  if (!ReadFile(Native(input), buf, cap, &got, nullptr)) return 0;
  return got;
}

int32_t TakePendingKeyPress(ConsoleHandle input) {
  DWORD mode = 0;
  // GetConsoleMode fails on a handle that is no console, such as a redirected file or pipe, and
  // that input takes the scripted path.
  if (!GetConsoleMode(Native(input), &mode)) return TakeScriptedKey(Native(input));
  DWORD pending = 0;
  if (!GetNumberOfConsoleInputEvents(Native(input), &pending) || pending == 0) return -1;
  // Every pending record is read in one call. Key-up, mouse and resize records in the batch, and
  // any after the first key-down, are used up by this call as well.
  std::vector<INPUT_RECORD> events(pending);
  DWORD got = 0;
  if (!ReadConsoleInputA(Native(input), events.data(), pending, &got)) return -1;
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD &event = events[i];
    if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown)
      return static_cast<unsigned char>(event.Event.KeyEvent.uChar.AsciiChar);
  }
  return -1;
}

int32_t ClearScreen(ConsoleHandle output) {
  HANDLE handle = Native(output);
  COORD origin = {0, 0};
  DWORD done = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(handle, &info)) {
    // The whole buffer is cleared, scrollback included, not just the visible window: for example a
    // buffer 80 wide and 300 high gives 24000 cells.
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    FillConsoleOutputCharacterA(handle, ' ', cells, origin, &done);
    // The attribute is read again after the fill, and the current text attribute is spread over
    // every cell so the cleared screen takes the present colours.
    if (GetConsoleScreenBufferInfo(handle, &info))
      FillConsoleOutputAttribute(handle, info.wAttributes, cells, origin, &done);
  }
  // The cursor goes home even when the buffer size could not be read.
  return SetConsoleCursorPosition(handle, origin);
}

bool CursorPosition(ConsoleHandle output, int32_t *column, int32_t *row) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  // On failure column and row keep whatever values they had.
  if (!GetConsoleScreenBufferInfo(Native(output), &info)) return false;
  *column = info.dwCursorPosition.X;
  *row = info.dwCursorPosition.Y;
  return true;
}

int32_t MoveCursor(ConsoleHandle output, int32_t column, int32_t row) {
  // Values outside the SHORT range are truncated by the cast.
  COORD position = {static_cast<SHORT>(column), static_cast<SHORT>(row)};
  return SetConsoleCursorPosition(Native(output), position);
}

// Only the low eight attribute bits, the foreground and background colours, can be passed through
// a uint8_t.
int32_t SetTextAttribute(ConsoleHandle output, uint8_t attribute) {
  return SetConsoleTextAttribute(Native(output), attribute);
}

int32_t FlushOutput(ConsoleHandle output) { return FlushFileBuffers(Native(output)); }

int32_t SetCursorVisibility(ConsoleHandle output, bool visible) {
  CONSOLE_CURSOR_INFO info;
  // The current info is read first so that the cursor size is kept and only visibility changes.
  if (!GetConsoleCursorInfo(Native(output), &info)) return 0;
  info.bVisible = visible ? TRUE : FALSE;
  return SetConsoleCursorInfo(Native(output), &info);
}

bool CursorVisibility(ConsoleHandle output, bool *visible) {
  CONSOLE_CURSOR_INFO info;
  if (!GetConsoleCursorInfo(Native(output), &info)) return false;
  *visible = info.bVisible != 0;
  return true;
}

int32_t SetTitle(const char *title) { return SetConsoleTitleA(title); }

uint32_t GetTitle(char *buf, uint32_t cap) { return GetConsoleTitleA(buf, cap); }

int32_t ShowConsoleWindow(intptr_t window, int32_t command) { return ShowWindow(Window(window), command); }

bool ConsoleWindowVisible(intptr_t window) { return IsWindowVisible(Window(window)) != 0; }

void DebuggerOutput(const char *text) { OutputDebugStringA(text); }

// ExitProcess does not return.
void EndProcess(int32_t code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace platform
