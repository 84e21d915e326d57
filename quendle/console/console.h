// console.h -- the library's own way into the console, for the exports that
// write as their purpose (the command dispatcher, the variant dumper, the
// tokeniser's test): the same process-wide state the console exports keep.
#ifndef QUENDLE_CONSOLE_CONSOLE_H
#define QUENDLE_CONSOLE_CONSOLE_H

#include <cstdint>

namespace console {

// Makes sure a console exists and its standard handles are known; the output
// handle, 0 when there is none.
intptr_t Open();
// The text's bytes up to its first zero byte (null: none), then the line end
// of the current mode; true when the line end was written.
bool WriteLine(const char *text);
// The text's bytes up to its first zero byte; true when any was written.
bool WriteText(const char *text);
// Writes a non-empty prompt as a line, waits for a key press and leaves two
// line ends; the key's character code as a signed byte.
int16_t WaitForKey(const char *prompt);

// Back to the state at load (flags clear, no handles), so each test starts
// from there.
void ResetStateForTesting();

}  // namespace console

#endif
