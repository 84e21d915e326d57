// names.cpp (Windows) -- the tool's text is UTF-8 here too, so every name the
// wide-character calls report survives; the containers' code page is the
// system's ANSI code page.
#include "platform/names.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/windows/wide.h"

namespace os {
namespace {

std::wstring Widen(const std::string &text, UINT codePage) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

// Wide text in a code page; usedDefault reports characters it lacks.
std::string Narrow(const std::wstring &wide, UINT codePage, DWORD flags, BOOL *usedDefault) {
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, usedDefault);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr,
                      usedDefault);
  return text;
}

}  // namespace

void TakeArguments(int *argc, char ***argv) {
  int count = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return;
  // Kept for the run: the driver holds pointers into these.
  static std::vector<std::string> texts;
  static std::vector<char *> pointers;
  texts.clear();
  for (int i = 0; i < count; ++i) texts.push_back(NarrowPath(wide[i]));
  LocalFree(wide);
  pointers.clear();
  for (std::string &text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  *argc = count;
  *argv = pointers.data();
}

bool ToCodePage(const std::string &text, std::string *bytes) {
  const std::wstring wide = Widen(text, CP_UTF8);
  if (wide.empty() != text.empty()) return false;
  // No look-alikes: a name either fits exactly or is stored as UTF-8.
  BOOL usedDefault = FALSE;
  *bytes = Narrow(wide, CP_ACP, WC_NO_BEST_FIT_CHARS, &usedDefault);
  return !usedDefault && Widen(*bytes, CP_ACP) == wide;
}

std::string FromCodePage(const std::string &bytes) { return Narrow(Widen(bytes, CP_ACP), CP_UTF8, 0, nullptr); }

std::string ConsoleText(const std::string &text) { return Narrow(Widen(text, CP_UTF8), CP_ACP, 0, nullptr); }

}  // namespace os
