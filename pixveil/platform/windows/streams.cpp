// streams.cpp (Windows) -- standard input spooled to a temporary file that is
// deleted when its handle closes (at the latest when the program ends),
// standard output written through its handle, untranslated.
#include "platform/streams.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/wide.h"

namespace os {
namespace {

constexpr int kNameAttempts = 100;

// Created exclusively in the user's own temporary folder; others who open
// it (the tool itself) must allow its deletion.
HANDLE CreateHiddenTemporary(std::wstring *name) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return INVALID_HANDLE_VALUE;
  static unsigned serial = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    wchar_t leaf[48];
    std::swprintf(leaf, 48, L"pixveil-%lu-%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()), ++serial);
    *name = std::wstring(folder) + leaf;
    HANDLE handle = CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE handle, const char *bytes, size_t count) {
  while (count > 0) {
    const DWORD piece = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD put = 0;
    if (!WriteFile(handle, bytes, piece, &put, nullptr) || put == 0) return false;
    bytes += put;
    count -= put;
  }
  return true;
}

}  // namespace

bool SpoolStandardInput(std::string *path) {
  std::wstring name;
  const HANDLE spool = CreateHiddenTemporary(&name);
  if (spool == INVALID_HANDLE_VALUE) return false;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  static char buffer[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr)) {
      // A pipe whose writer has gone has ended, like a file.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      const DWORD readError = GetLastError();
      CloseHandle(spool);
      SetLastError(readError);
      return false;
    }
    if (got == 0) break;
    if (!WriteAll(spool, buffer, got)) {
      const DWORD writeError = GetLastError();
      CloseHandle(spool);
      SetLastError(writeError);
      return false;
    }
  }
  // The handle stays open for the run: the file lives as long as it does.
  *path = NarrowPath(name.c_str());
  return true;
}

bool HoldInTemporaryFile(const char *bytes, size_t count, std::string *path, intptr_t *handle) {
  std::wstring name;
  const HANDLE held = CreateHiddenTemporary(&name);
  if (held == INVALID_HANDLE_VALUE) return false;
  if (!WriteAll(held, bytes, count)) {
    const DWORD writeError = GetLastError();
    CloseHandle(held);
    SetLastError(writeError);
    return false;
  }
  *path = NarrowPath(name.c_str());
  *handle = reinterpret_cast<intptr_t>(held);
  return true;
}

void ReleaseTemporaryFile(intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

bool WriteStandardOutput(const void *bytes, size_t count) {
  return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), static_cast<const char *>(bytes), count);
}

}  // namespace os
