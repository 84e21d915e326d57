// password.cpp (Windows) -- the hidden line is read from the console itself
// (CONIN$), with its echo off until the line ends; without a console there
// is nobody to ask.
#include "platform/password.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/windows/wide.h"

namespace os {
namespace {

// Of a longer line only this much is kept; the rest is read and dropped.
constexpr size_t kLongestLine = 4096;

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

HANDLE OpenConsole(const wchar_t *name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

void WriteText(HANDLE console, const wchar_t *text) {
  DWORD written = 0;
  WriteConsoleW(console, text, static_cast<DWORD>(wcslen(text)), &written, nullptr);
}

}  // namespace

bool AskHiddenLine(const char *prompt, std::string *line) {
  HandleCloser input{OpenConsole(L"CONIN$")};
  HandleCloser output{OpenConsole(L"CONOUT$")};
  DWORD mode = 0;
  if (input.handle == INVALID_HANDLE_VALUE || output.handle == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(input.handle, &mode))
    return false;
  SetConsoleMode(input.handle, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT);
  WriteText(output.handle, WidePath(prompt).c_str());
  std::wstring typed;
  for (;;) {
    wchar_t piece[256];
    DWORD got = 0;
    if (!ReadConsoleW(input.handle, piece, 256, &got, nullptr) || got == 0) break;
    typed.append(piece, got);
    if (typed.find(L'\n') != std::wstring::npos) break;
    if (typed.size() > kLongestLine) typed.resize(kLongestLine);
  }
  SetConsoleMode(input.handle, mode);
  WriteText(output.handle, L"\r\n");
  const size_t end = typed.find_first_of(L"\r\n");
  if (end != std::wstring::npos) typed.resize(end);
  *line = NarrowPath(typed.c_str());
  return true;
}

std::string EnvironmentText(const char *name) {
  const wchar_t *value = _wgetenv(WidePath(name).c_str());
  return value ? NarrowPath(value) : std::string();
}

}  // namespace os
