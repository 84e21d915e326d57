// console.h -- the seam to the process's text console: the standard handles,
// writing and reading bytes, key presses, the cursor, colours, the title and
// the window that shows the console.
//
// Windows hands these to kernel32 and user32. Linux drives the process's
// terminal: handles are the standard descriptors, colours, cursor moves and
// the title become ANSI sequences (only when the output is a terminal), keys
// are read in raw mode, and a standard input that is no terminal supplies its
// bytes as key presses. Linux has no console window to show or hide, and no
// console to create or release: those calls fail.
//
// Results named "platform result" are the success value of the system call
// made last: non-zero on success, 0 on failure.
#ifndef QUENDLE_PLATFORM_CONSOLE_H
#define QUENDLE_PLATFORM_CONSOLE_H

#include <cstdint>

namespace platform {

// A standard handle. 0 means none; kInvalidConsoleHandle is the value the
// system gives when the handle cannot be read. On Linux a handle is the
// descriptor number plus one, so descriptor 0 stays distinct from "none".
using ConsoleHandle = intptr_t;
constexpr ConsoleHandle kInvalidConsoleHandle = -1;

enum class StandardStream { kInput, kOutput, kError };

// Gives the process a new console; false when it already has one or none can
// be made (always false on Linux).
bool AllocateConsole();
// Releases the process's console: platform result (always 0 on Linux).
int32_t ReleaseConsole();
// The calling thread's active window; 0 when there is none (always on Linux).
intptr_t ActiveWindow();

ConsoleHandle StandardHandle(StandardStream stream);

// Writes len bytes; the count written, 0 when nothing could be written.
uint32_t WriteConsoleBytes(ConsoleHandle output, const char *bytes, uint32_t len);
// One read of at most cap bytes, as a console delivers a typed line with its
// "\r\n" end (Linux gives a lone "\n" line end as "\r\n" too); the count read,
// 0 at the end of input or on failure.
uint32_t ReadConsoleBytes(ConsoleHandle input, char *buf, uint32_t cap);
// Takes every pending input event and gives the character code (0..255, 0 for
// a key without one) of the first key press among them; -1 when there was no
// key press. A terminal's escape sequence is one key without a character; a
// scripted input gives one byte per call and, once it has ended, ESC (27).
int32_t TakePendingKeyPress(ConsoleHandle input);

// Fills the screen with spaces in the current colours and puts the cursor in
// the top-left corner: platform result of the cursor move.
int32_t ClearScreen(ConsoleHandle output);
// The cursor's 0-based column and row; false when they cannot be read.
bool CursorPosition(ConsoleHandle output, int32_t *column, int32_t *row);
// 0-based column and row: platform result.
int32_t MoveCursor(ConsoleHandle output, int32_t column, int32_t row);
// Character attribute (bits 0-3 foreground, 4-7 background): platform result.
int32_t SetTextAttribute(ConsoleHandle output, uint8_t attribute);
int32_t FlushOutput(ConsoleHandle output);
int32_t SetCursorVisibility(ConsoleHandle output, bool visible);
// False when the cursor's state cannot be read.
bool CursorVisibility(ConsoleHandle output, bool *visible);

// The console title: SetTitle is a platform result; GetTitle copies at most
// cap bytes (no terminator) and gives the count, 0 on failure. Linux can only
// report the title this process last set.
int32_t SetTitle(const char *title);
uint32_t GetTitle(char *buf, uint32_t cap);

// ShowWindow commands and the window calls (always 0 on Linux).
constexpr int32_t kShowHide = 0;
constexpr int32_t kShowShow = 5;
constexpr int32_t kShowRestore = 9;
int32_t ShowConsoleWindow(intptr_t window, int32_t command);
bool ConsoleWindowVisible(intptr_t window);

// Text for an attached debugger (nothing on Linux, which has no such channel).
void DebuggerOutput(const char *text);
[[noreturn]] void EndProcess(int32_t code);

}  // namespace platform

#endif
