// sysinfo.cpp (Windows) -- version, memory, working sets, administrator
// rights and special directories. The optional entry points (psapi, shell32
// or shfolder, userenv) are looked up by name at each call, so a system
// without them simply fails the query.
#include "platform/sysinfo.h"

#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <initializer_list>

#include "platform/files.h"

namespace platform {
namespace {

// A module loaded by name for one call, released at scope end.
class LoadedModule {
 public:
  // A null module_ after a failed load makes every Find return null, so callers fail the query.
  explicit LoadedModule(const char *name) : module_(LoadLibraryA(name)) {}
  ~LoadedModule() {
    if (module_) FreeLibrary(module_);
  }
  // Copying is deleted so that FreeLibrary runs only once for each load.
  LoadedModule(const LoadedModule &) = delete;
  LoadedModule &operator=(const LoadedModule &) = delete;
  template <typename Fn>
  Fn Find(const char *entry) const {
    return module_ ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module_, entry))) : nullptr;
  }

 private:
  HMODULE module_;
};

using MemoryInfoQuery = BOOL(WINAPI *)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
using FolderPathQuery = HRESULT(WINAPI *)(HWND, int, HANDLE, DWORD, LPSTR);
using ProfileDirectoryQuery = BOOL(WINAPI *)(HANDLE, LPSTR, LPDWORD);

// The calling thread's token, or the process's when the thread has none.
HANDLE OpenCallerToken() {
  HANDLE token = nullptr;
  // OpenAsSelf is TRUE. ERROR_NO_TOKEN means the thread is not impersonating, and only then is the
  // process token used; any other error gives null.
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return token;
  if (GetLastError() != ERROR_NO_TOKEN) return nullptr;
  return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ? token : nullptr;
}

bool TokenHoldsAdministrators(HANDLE token) {
  DWORD size = 0;
  // The first call only asks for the size. Success here, or any error other than too small a
  // buffer, counts as no administrator.
  if (GetTokenInformation(token, TokenGroups, nullptr, 0, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  HANDLE heap = GetProcessHeap();
  auto *groups = static_cast<TOKEN_GROUPS *>(HeapAlloc(heap, 0, size));
  if (!groups) return false;
  bool found = false;
  SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (GetTokenInformation(token, TokenGroups, groups, size, &size) &&
      AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                               0, 0, &administrators)) {
    // The scan stops at the first group whose SID matches builtin Administrators.
    for (DWORD i = 0; i < groups->GroupCount && !found; ++i)
      found = EqualSid(groups->Groups[i].Sid, administrators) != FALSE;
    FreeSid(administrators);
  }
  // The group buffer is freed on every path after the allocation, found or not.
  HeapFree(heap, 0, groups);
  return found;
}

// The system returns 0 on failure and the size it needs when cap is too small. Both give 0: with
// cap 260, a reported 300 gives 0, and a reported 10 gives 10.
uint32_t FittingLength(UINT length, uint32_t cap) { return length > 0 && length < cap ? length : 0; }

}  // namespace

bool QueryOsVersion(OsVersion *version) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (GetVersionExA(&info) != 1) return false;
  version->major = info.dwMajorVersion;
  version->minor = info.dwMinorVersion;
  // strnlen stops at the field's end even without a terminator, and the copy is cut to fit
  // servicePack, always with a terminator.
  size_t length = strnlen(info.szCSDVersion, sizeof info.szCSDVersion);
  if (length >= sizeof version->servicePack) length = sizeof version->servicePack - 1;
  std::memcpy(version->servicePack, info.szCSDVersion, length);
  version->servicePack[length] = '\0';
  return true;
}

void QueryMemory(MemoryFigures *figures) {
  MEMORYSTATUS status = {};
  status.dwLength = sizeof status;
  // GlobalMemoryStatus has no failure result; the figures are copied as reported.
  GlobalMemoryStatus(&status);
  figures->totalPhysical = status.dwTotalPhys;
  figures->availablePhysical = status.dwAvailPhys;
  figures->totalPageFile = status.dwTotalPageFile;
  figures->availablePageFile = status.dwAvailPageFile;
  figures->totalVirtual = status.dwTotalVirtual;
  figures->availableVirtual = status.dwAvailVirtual;
}

bool ProcessWorkingSet(uint32_t processId, uint64_t *bytes) {
  // PSAPI stays loaded until return, so the looked-up query remains valid while it is used.
  LoadedModule psapi("PSAPI.DLL");
  auto query = psapi.Find<MemoryInfoQuery>("GetProcessMemoryInfo");
  if (!query) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (!process) return false;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  bool done = query(process, &counters, sizeof counters) != FALSE;
  // bytes is written only on success.
  if (done) *bytes = counters.WorkingSetSize;
  CloseHandle(process);
  return done;
}

uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

bool UserIsAdministrator() {
  HANDLE token = OpenCallerToken();
  if (!token) return false;
  bool administrator = TokenHoldsAdministrators(token);
  CloseHandle(token);
  return administrator;
}

uint32_t WindowsDirectory(char *buf, uint32_t cap) { return FittingLength(GetWindowsDirectoryA(buf, cap), cap); }
uint32_t SystemDirectory(char *buf, uint32_t cap) { return FittingLength(GetSystemDirectoryA(buf, cap), cap); }

bool SpecialFolderPath(int32_t code, char *buf) {
  // shell32 is tried first and shfolder second. The first module that has the entry decides the
  // result, so a failing query is not retried with the other module.
  for (const char *name : {"shell32.dll", "shfolder.dll"}) {
    LoadedModule module(name);
    if (auto query = module.Find<FolderPathQuery>("SHGetFolderPathA")) {
      // buf must hold the MAX_PATH chars that SHGetFolderPathA may write. It is emptied so a
      // failed call leaves no stale text.
      buf[0] = '\0';
      return query(nullptr, code, nullptr, 0, buf) == S_OK;
    }
  }
  return false;
}

bool UserProfileDirectory(char *buf, uint32_t cap) {
  LoadedModule userenv("USERENV.DLL");
  auto query = userenv.Find<ProfileDirectoryQuery>("GetUserProfileDirectoryA");
  if (!query) return false;
  HANDLE token = nullptr;
  // The process token is used here, not the thread's, unlike UserIsAdministrator.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  // size goes in as the buffer capacity in chars, and the query may change it to the length it
  // wrote or needed.
  DWORD size = cap;
  bool done = query(token, buf, &size) != FALSE;
  CloseHandle(token);
  return done;
}

}  // namespace platform
