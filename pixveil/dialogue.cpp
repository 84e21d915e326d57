// dialogue.cpp -- the help pager and the one-key question, drawn on the
// console and answered with single keys.
#include "dialogue.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "output.h"
#include "platform/console.h"
#include "version.h"

namespace pixveil {

const char *const kHelpLines[kHelpLineCount] = {
    "        Pixveil \xFE  " kToolVersion " \xFE  " kOwnershipNotice " \xFE  " kReleaseDate,
    "",
    " Hides any file inside a two-colour picture, protected by a password",
    "",
    " Encrypts data in either bitmap format or in bitmap format wrapped in Rich Text",
    " The default output format is Rich Text (RTF). Alternate is Bitmap format",
    " Wildcards are permitted but subdirectories are not recursed",
    " Output directory may be a UNC path as \\\\server\\share\\...)",
    "",
    " Syntax:          Pixveil.exe <filespec> [output-path] [/switches]",
    "",
    " Switches:        (Pixveil requires Arbolet DLL - QUENDLE.DLL)",
    "",
    " /P:<password>    Specify a mandatory encryption password",
    " /Y               Don't confirm each action for multiple files and overwrites",
    " /Q               Quiet mode (minimum messages)",
    " /NC              No automatic RLE compression on encryption",
    " /NM              No warning message text in RTF files (use a GUID instead)",
    " /BMP             Generate 2-colour bitmap output instead of Rich Text (RTF)",
    " /F:RRGGBB        Set BMP foreground colour using 6-digit RGB hex colour value",
    " /B:RRGGBB        Set BMP background colour using 6-digit RGB hex colour value",
    " /D               Decrypt a file encrypted with Pixveil or Notewell",
    " /I               File information. Specify a password to get encrypted info",
    " /DLLVER          Check Arbolet DLL used or required (QUENDLE.DLL)",
    "",
    " Website:         " kWebAddress,
    "",
};

namespace {

// The help's banner line: bright white on blue.
constexpr uint32_t kHelpBanner = 16 | 0x0F;
// A window too small to say (or none at all) pages as a 25-row one would.
constexpr int kFallbackPage = 23;

int PageLength() {
  int page = std::min(os::WindowHeight() - 2, kHelpLineCount);
  return page >= 1 ? page : kFallbackPage;
}

// Holds the keyboard for one question.
class KeyInput {
 public:
  KeyInput() { os::BeginKeyInput(); }
  ~KeyInput() { os::EndKeyInput(); }
  KeyInput(const KeyInput &) = delete;
  KeyInput &operator=(const KeyInput &) = delete;
};

int WaitKey(const char *prompt) {
  KeyInput keyboard;
  os::DiscardWaitingKeys();
  if (prompt && *prompt) PrintConsole("%s", prompt);
  while (!os::KeyWaiting()) os::SleepMilliseconds(50);
  PrintConsole("\n");
  return os::ReadKey();
}

// One key, read at once and without echo.
int ReadOneKey() {
  KeyInput keyboard;
  return os::ReadKey();
}

// ESC closes the help, and so does Q, as in other pagers.
bool ClosesTheHelp(int key) { return key == os::kKeyEscape || key == 'q' || key == 'Q'; }

// The banner goes to the console (standard output when printed whole).
void DrawHelpLine(int line, bool toConsole) {
  if (line == 0) {
    SetAttribute(kHelpBanner);
    if (toConsole)
      PrintConsole("%-79s", kHelpLines[0]);
    else
      Print("%-79s", kHelpLines[0]);
    SetAttribute(kNormal);
  } else {
    Print("%s", kHelpLines[line]);
  }
  Print("\n");
}

// The pause after a page: the key decides the line shown next (*next; the
// screen is cleared first when the key moved the reader). False when the
// key closed the help.
bool PauseAfterPage(int line, int page, int *next) {
  const int key = WaitKey("-- More (ESC quits) --");
  os::CursorUpOneRow();
  *next = line + 1;
  if (ClosesTheHelp(key)) return false;
  if (key != os::kKeyExtended) return true;
  switch (ReadOneKey()) {
    case os::kScanHome: *next = 0; break;
    case os::kScanPageDown:
    case os::kScanDown: break;
    case os::kScanEnd: *next = kHelpLineCount - (kHelpLineCount % page); break;
    case os::kScanPageUp:
    case os::kScanUp: *next = std::max(line - 2 * page + 1, 0); break;
    default: return true;
  }
  os::ClearScreen();
  return true;
}

// The lines from start on, a page at a time; the page length is measured
// anew for every line (the window may change) and the last one goes to
// *page. False when ESC closed the help.
bool ShowLines(int start, int *page) {
  *page = PageLength();
  int line = start;
  while (line < kHelpLineCount) {
    *page = PageLength();
    DrawHelpLine(line, true);
    if (line < 1 || (line + 1) % *page != 0) {
      ++line;
    } else if (!PauseAfterPage(line, *page, &line)) {
      return false;
    }
  }
  return true;
}

// The end prompt: the line to show the help from again (Page Up goes back
// one page, Home to the top, any other key keeps start), or nothing when the
// key closed the help.
std::optional<int> AskAtTheEnd(int start, int page) {
  SetAttribute(kEndPrompt);
  Print("-- End - ESC to Close --");
  SetAttribute(kNormal);
  const int key = ReadOneKey();
  os::CursorUpOneRow();
  if (ClosesTheHelp(key)) return std::nullopt;
  if (key != os::kKeyExtended) return start;
  const int scan = ReadOneKey();
  if (scan == os::kScanPageUp || scan == os::kScanUp)
    return std::max(kHelpLineCount - (kHelpLineCount % page) - std::min(page, kHelpLineCount), 0);
  if (scan == os::kScanHome) return 0;
  return start;
}

// " (Y-N-A-Q) ?": the list's keys, as the question offers them.
void OfferKeys(const char *list, int count) {
  std::string offer = " (";
  for (int i = 0; i < count; ++i) {
    if (i) offer.push_back('-');
    offer.push_back(list[i]);
  }
  offer += ") ?";
  PrintConsole("%s", offer.c_str());
}

// A running timeout: the seconds left, shown in place, or once it has run
// out, the mark in the question's place. False once it has run out.
bool CountDown(int timeoutSeconds, uint32_t started, int column) {
  const uint32_t elapsed = os::UtcMillisecondsOfDay() - started;
  if (elapsed >= static_cast<uint32_t>(timeoutSeconds) * 1000u) {
    SetAttribute(kNormal);
    int nowColumn = 0, nowRow = 0;
    os::CursorPosition(&nowColumn, &nowRow);
    os::MoveCursor(column, nowRow);
    Print("-     ");
    SetAttribute(kNormal);
    PrintConsole("\n");
    return false;
  }
  int noteColumn = 0, noteRow = 0;
  os::CursorPosition(&noteColumn, &noteRow);
  PrintConsole("%-5.i", static_cast<int>(timeoutSeconds - elapsed / 1000));
  os::MoveCursor(noteColumn, noteRow);
  return true;
}

// The next key typed, upper-cased; 0 for a navigation key, whose scan code
// would otherwise read as a letter (Page Down as Q) and answer the question.
int ReadAnswerKey() {
  const int key = std::toupper(os::ReadKey());
  if (key != os::kKeyExtended && key != 0) return key;
  os::ReadKey();
  return 0;
}

// Waits for a key of the list, or for ESC or Enter unless only the timeout
// may end the question. 0 when the timeout ran out (its mark is shown).
int AwaitAnswer(const KeyQuestion &question, const char *list, int count, int column, uint32_t started) {
  const bool anyKey = question.anyKey || count == 0;
  int key = 0;
  for (;;) {
    if (question.timeoutSeconds > 0 && !CountDown(question.timeoutSeconds, started, column)) return 0;
    bool answered = false;
    if (os::KeyWaiting()) {
      key = ReadAnswerKey();
      const char *hit = key > 0 ? static_cast<const char *>(std::memchr(list, key, count)) : nullptr;
      answered = hit != nullptr;
      if (hit && question.indexOut) *question.indexOut = static_cast<int>(hit - list) + 1;
    }
    os::SleepMilliseconds(100);
    if (answered || (!anyKey && (key == os::kKeyEscape || key == os::kKeyEnter))) return key;
  }
}

}  // namespace

void ShowHelp() {
  // Paging needs a reader at a terminal; to a file, a pipe or a script the
  // help goes whole, at once.
  if (!os::InteractiveTerminal()) {
    for (int line = 0; line < kHelpLineCount; ++line) DrawHelpLine(line, false);
    return;
  }
  SetAttribute(kNormal);
  os::ClearScreen();
  int start = 0, page = 0;
  for (;;) {
    if (!ShowLines(start, &page)) break;
    const std::optional<int> again = AskAtTheEnd(start, page);
    if (!again) break;
    start = *again;
    SetAttribute(kNormal);
    os::ClearScreen();
  }
  SetAttribute(kNormal);
}

int ParseKeyList(const char *keys, char *list, int capacity) {
  if (!keys || !*keys) return -4;
  const char *p = keys;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-') ++p;
  std::string built;
  while (*p) {
    char c = *p;
    if (p[1] == '-') {
      char end = p[2];
      if (end == '\0') return -1;
      if (!std::isalnum(static_cast<unsigned char>(c)) || !std::isalnum(static_cast<unsigned char>(end)))
        return -2;
      int from = std::toupper(static_cast<unsigned char>(c));
      int to = std::toupper(static_cast<unsigned char>(end));
      if (to < from) return -3;
      for (int k = from; k < to; ++k) built.push_back(static_cast<char>(k));
      p += 2;  // the end is read next as an ordinary character
      continue;
    }
    if (c != '-') built.push_back(c);
    ++p;
  }
  int count = 0;
  for (char c : built) {
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (up == ' ' || std::memchr(list, up, static_cast<size_t>(count))) continue;
    if (count >= capacity - 1) break;
    list[count++] = up;
  }
  list[count] = '\0';
  return count;
}

int AskKey(const KeyQuestion &question) {
  if (!question.keys || !*question.keys) return -4;
  if (question.indexOut) *question.indexOut = 0;
  char list[257] = {0};
  const int count = ParseKeyList(question.keys, list, sizeof list);
  if (count < 0) return count;

  SetAttribute(question.attribute);
  int column = 0, row = 0;
  if (count > 0) {
    os::CursorPosition(&column, &row);
    OfferKeys(list, count);
  }
  PrintConsole(" : ");
  const uint32_t started = question.timeoutSeconds > 0 ? os::UtcMillisecondsOfDay() : 0;
  KeyInput keyboard;
  const int key = AwaitAnswer(question, list, count, column, started);
  if (key == 0) return 0;
  if (question.echo) {
    if (key > 32)
      PrintConsole("%c     ", key);
    else
      PrintConsole("-     ");
  }
  SetAttribute(kNormal);
  PrintConsole("\n");
  return key;
}

}  // namespace pixveil
