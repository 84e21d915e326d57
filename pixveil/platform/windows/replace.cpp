// replace.cpp (Windows) -- an output is written to a file beside its target
// that is opened delete-on-close, so a killed run (whose handles the system
// closes) leaves nothing. Only the complete file gets a second name, by a
// hard link, which outlives the first; that name then takes the target's
// place, keeping its attributes and security.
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
  // A link (a reparse point) at the target is replaced as it stands.
  bool targetIsLink = false;
  DWORD targetAttributes = 0;
};

namespace {

constexpr int kNameAttempts = 100;

void Release(Replacement *replacement) {
  if (replacement->handle != INVALID_HANDLE_VALUE) CloseHandle(replacement->handle);
  delete replacement;
}

extern "C" void StopAtInterrupt(int signal) { std::_Exit(128 + signal); }

// Puts the complete file, under its second name, in place of what exists.
bool TakeTargetsPlace(Replacement *replacement, const std::wstring &complete) {
  const wchar_t *target = replacement->target.c_str();
  // A link is renamed over, which replaces the link itself; a file keeps its
  // security through the replace call, and its attributes are given back
  // explicitly, since not every system's replace call carries them.
  if (!replacement->targetIsLink &&
      ReplaceFileW(target, complete.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0) {
    SetFileAttributesW(target, replacement->targetAttributes);
    return true;
  }
  if (MoveFileExW(complete.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) return false;
  if (!replacement->targetIsLink) SetFileAttributesW(target, replacement->targetAttributes);
  return true;
}

bool Finish(Replacement *replacement) {
  const wchar_t *target = replacement->target.c_str();
  const wchar_t *temp = replacement->tempName.c_str();
  // A new target is the complete file's second name, made in one step.
  if (!replacement->targetExisted) return CreateHardLinkW(target, temp, nullptr) != 0;
  // The data reaches the disk before it takes the place of another version.
  if (FlushFileBuffers(replacement->handle) == 0) return false;
  const std::wstring complete = replacement->tempName + L"-done";
  if (CreateHardLinkW(complete.c_str(), temp, nullptr) == 0) return false;
  if (TakeTargetsPlace(replacement, complete)) return true;
  const DWORD problem = GetLastError();
  DeleteFileW(complete.c_str());
  SetLastError(problem);
  return false;
}

}  // namespace

Replacement *BeginReplacement(const char *target) {
  const std::wstring wideTarget = WidePath(target);
  if (wideTarget.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
  const bool isLink = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  if (attributes != INVALID_FILE_ATTRIBUTES && !isLink &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
    return nullptr;
  auto *replacement = new (std::nothrow) Replacement;
  if (!replacement) return nullptr;
  replacement->target = wideTarget;
  replacement->targetExisted = attributes != INVALID_FILE_ATTRIBUTES;
  replacement->targetIsLink = isLink;
  if (replacement->targetExisted) replacement->targetAttributes = attributes;
  const size_t cut = wideTarget.find_last_of(L"\\/:");
  const std::wstring directory = cut == std::wstring::npos ? std::wstring() : wideTarget.substr(0, cut + 1);

  static unsigned serial = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    wchar_t name[48];
    std::swprintf(name, 48, L".pv%lu-%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()), ++serial);
    const std::wstring path = directory + name;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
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
    if (!WriteFile(replacement->handle, at, chunk, &put, nullptr)) return false;
    if (put == 0) {
      // Nothing written and no error: the disk took no more.
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    at += put;
    count -= put;
  }
  return true;
}

bool CommitReplacement(Replacement *replacement) {
  const bool done = Finish(replacement);
  // Closing removes the first name, whatever happened to the second; the
  // caller reads why it failed from the last error, which that keeps.
  const DWORD problem = GetLastError();
  Release(replacement);
  SetLastError(problem);
  return done;
}

void AbandonReplacement(Replacement *replacement) {
  if (replacement) Release(replacement);
}

void InstallInterruptCleanup() {
  // The unfinished file goes with its handle, so ending at once is enough.
  for (int signal : {SIGINT, SIGTERM}) std::signal(signal, StopAtInterrupt);
}

}  // namespace os
