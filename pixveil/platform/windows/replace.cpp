// replace.cpp (Windows) -- an output is written to a hidden file beside its
// target that is marked for deletion until the final step, so a killed run
// (whose handles the system closes) leaves nothing; the step itself takes the
// target's place and keeps its attributes and security.
#include "platform/replace.h"

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <string>

#include "platform/windows/wide.h"

namespace os {

struct Replacement {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring target;
  std::wstring tempName;
  bool targetExisted = false;
  DWORD targetAttributes = 0;
};

namespace {

constexpr int kNameAttempts = 100;

bool MarkForDeletion(HANDLE handle, bool deleteIt) {
  FILE_DISPOSITION_INFO disposition;
  disposition.DeleteFile = deleteIt ? TRUE : FALSE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

void Release(Replacement *replacement) {
  if (replacement->handle != INVALID_HANDLE_VALUE) CloseHandle(replacement->handle);
  delete replacement;
}

extern "C" void StopAtInterrupt(int signal) { std::_Exit(128 + signal); }

}  // namespace

Replacement *BeginReplacement(const char *target) {
  const std::wstring wideTarget = WidePath(target);
  if (wideTarget.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
    return nullptr;
  auto *replacement = new (std::nothrow) Replacement;
  if (!replacement) return nullptr;
  replacement->target = wideTarget;
  replacement->targetExisted = attributes != INVALID_FILE_ATTRIBUTES;
  if (replacement->targetExisted) replacement->targetAttributes = attributes;
  const size_t cut = wideTarget.find_last_of(L"\\/:");
  const std::wstring directory = cut == std::wstring::npos ? std::wstring() : wideTarget.substr(0, cut + 1);

  static unsigned serial = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    wchar_t name[48];
    std::swprintf(name, 48, L".pv%lu-%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()), ++serial);
    const std::wstring path = directory + name;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      break;
    }
    // Until the final step the file goes when its handle does, however the
    // process ends.
    if (!MarkForDeletion(handle, true)) {
      CloseHandle(handle);
      DeleteFileW(path.c_str());
      break;
    }
    replacement->handle = handle;
    replacement->tempName = path;
    return replacement;
  }
  delete replacement;
  return nullptr;
}

bool WriteReplacement(Replacement *replacement, const void *bytes, size_t count) {
  const char *at = static_cast<const char *>(bytes);
  while (count > 0) {
    const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD put = 0;
    if (!WriteFile(replacement->handle, at, chunk, &put, nullptr) || put == 0) return false;
    at += put;
    count -= put;
  }
  return true;
}

bool CommitReplacement(Replacement *replacement) {
  bool ok = MarkForDeletion(replacement->handle, false);
  CloseHandle(replacement->handle);
  replacement->handle = INVALID_HANDLE_VALUE;
  const wchar_t *temp = replacement->tempName.c_str();
  if (ok) {
    SetFileAttributesW(temp, FILE_ATTRIBUTE_NORMAL);
    // Replacing keeps the target's security, and its attributes are given
    // back explicitly, since not every system's replace call carries them.
    const wchar_t *target = replacement->target.c_str();
    if (replacement->targetExisted) {
      ok = ReplaceFileW(target, temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0 ||
           MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      if (ok) SetFileAttributesW(target, replacement->targetAttributes);
    } else {
      ok = MoveFileExW(temp, target, MOVEFILE_WRITE_THROUGH) != 0;
    }
  }
  if (!ok) DeleteFileW(temp);
  Release(replacement);
  return ok;
}

void AbandonReplacement(Replacement *replacement) {
  if (replacement) Release(replacement);
}

void InstallInterruptCleanup() {
  // The unfinished file is marked for deletion, so ending at once is enough.
  for (int signal : {SIGINT, SIGTERM}) std::signal(signal, StopAtInterrupt);
}

}  // namespace os
