// run.cpp -- Run, the entry point the system's DLL runner calls: the text
// after the entry point's name is cut into a command name and up to two
// arguments, the matching export runs, and its result is printed as one line
// on the library's console.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "frame/bytestring.h"
#include "frame/number_text.h"
#include "platform/automation.h"
#include "text/split.h"

namespace {

constexpr size_t kLineCapacity = 256;
constexpr int32_t kShowDefault = 10;
constexpr const char *kKeyPrompt = "Press a key ...";
// A command text is cut at double quotes and commas; spaces stay in tokens.
constexpr const char *kTokenDelimiters = "\",";

// The printed line: at most kLineCapacity characters, empty until a command
// gives it something to say.
struct OutputLine {
  char text[kLineCapacity + 1] = {};
};

void SetLine(OutputLine &line, const char *text) {
  std::snprintf(line.text, sizeof line.text, "%s", text);
}

void SetLine(OutputLine &line, int64_t value) {
  std::snprintf(line.text, sizeof line.text, "%lld", static_cast<long long>(value));
}

// A ByteString result prints as text up to its first zero byte and is freed;
// a null one prints as the runtime's "(null)".
void SetLineFromResult(OutputLine &line, ByteString result) {
  SetLine(line, result ? result : "(null)");
  platform::FreeString(result);
}

void SetLineTruth(OutputLine &line, bool truth) { SetLine(line, truth ? "True" : "False"); }

// A decimal argument read as the runtime's atol reads it: leading white
// space, an optional sign, then digits up to the first other character;
// overflow wraps modulo 2^32 instead of failing.
int32_t IntegerArgument(const char *token) {
  const char *at = token;
  while (*at == ' ' || (*at >= '\t' && *at <= '\r')) ++at;
  bool negative = false;
  if (*at == '+' || *at == '-') negative = *at++ == '-';
  uint32_t value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) value = value * 10u + static_cast<uint32_t>(*at - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t TokenLength(const char *token) { return static_cast<int32_t>(std::strlen(token)); }

using CommandBody = void (*)(char **tokens, OutputLine &line);

struct Command {
  const char *name;
  int32_t tokens;    // tokens the command needs, its name included
  bool extrasAllowed;  // more tokens than that are ignored
  CommandBody body;
};

// The commands in the order they are tried; the first whose name and token
// count both fit is the only one run.
const Command kCommands[] = {
    {"BaseConv", 3, false, [](char **a, OutputLine &l) {
       SetLineFromResult(l, BaseConv(static_cast<uint32_t>(IntegerArgument(a[1])),
                                     static_cast<int16_t>(IntegerArgument(a[2]))));
     }},
    {"Bin8", 2, true, [](char **a, OutputLine &l) {
       int32_t value = IntegerArgument(a[1]);
       SetLineFromResult(l, Bin8(static_cast<uint8_t>(value > 255 ? 255 : value)));
     }},
    {"Bin16", 2, true, [](char **a, OutputLine &l) {
       SetLineFromResult(l, Bin16(static_cast<int16_t>(IntegerArgument(a[1]))));
     }},
    {"Bin32", 2, true, [](char **a, OutputLine &l) { SetLineFromResult(l, Bin32(IntegerArgument(a[1]))); }},
    {"BinToDec", 2, false, [](char **a, OutputLine &l) { SetLine(l, BinToDec(a[1])); }},
    {"BitPack", 2, true, [](char **a, OutputLine &l) { SetLineFromResult(l, BitPack(a[1], TokenLength(a[1]))); }},
    {"BitUnPack", 2, true, [](char **a, OutputLine &l) {
       SetLineFromResult(l, BitUnPack(a[1], TokenLength(a[1])));
     }},
    {"CloseConsole", 1, false, [](char **, OutputLine &) { CloseConsole(); }},
    {"Cls", 1, false, [](char **, OutputLine &) { Cls(); }},
    {"CommaStr", 3, false, [](char **a, OutputLine &l) {
       SetLineFromResult(l, CommaStr(a[1], static_cast<int16_t>(IntegerArgument(a[2]))));
     }},
    {"CreateGUID", 1, true, [](char **a, OutputLine &l) {
       // A token count of one means no argument: the dashed form.
       int16_t format = a[1] ? static_cast<int16_t>(IntegerArgument(a[1])) : 1;
       SetLineFromResult(l, CreateGUID(format));
     }},
    {"Gcd", 3, false, [](char **a, OutputLine &l) { SetLine(l, Gcd(IntegerArgument(a[1]), IntegerArgument(a[2]))); }},
    {"GetPID", 1, false, [](char **, OutputLine &l) { SetLine(l, GetPID()); }},
    {"GetProcessMemoryUsed", 2, false, [](char **a, OutputLine &l) {
       SetLine(l, GetProcessMemoryUsed(IntegerArgument(a[1])));
     }},
    {"HexToStr", 2, false, [](char **a, OutputLine &l) { SetLineFromResult(l, HexToStr(a[1])); }},
    {"HexToLong", 2, false, [](char **a, OutputLine &l) { SetLine(l, frame::FixedText(HexToLong(a[1]), 0).c_str()); }},
    {"IPMatch", 3, false, [](char **a, OutputLine &l) { SetLineTruth(l, (IPMatch(a[1], a[2]) & 0xFF) != 0); }},
    {"IsLeapYear", 2, false, [](char **a, OutputLine &l) {
       SetLineTruth(l, IsLeapYear(static_cast<int16_t>(IntegerArgument(a[1]))) != 0);
     }},
    {"LibDate", 1, false, [](char **, OutputLine &l) { SetLineFromResult(l, LibDate()); }},
    {"LibVersion", 1, false, [](char **, OutputLine &l) { SetLine(l, LibVersion()); }},
    {"IPToLong", 2, false, [](char **a, OutputLine &l) { SetLine(l, frame::FixedText(IPToLong(a[1]), 0).c_str()); }},
    {"LongToHex", 2, false, [](char **a, OutputLine &l) { SetLineFromResult(l, LongToHex(IntegerArgument(a[1]))); }},
    {"LongToIP", 2, false, [](char **a, OutputLine &l) { SetLineFromResult(l, LongToIP(IntegerArgument(a[1]))); }},
    {"MatchCIDR", 3, false, [](char **a, OutputLine &l) { SetLineTruth(l, (MatchCIDR(a[1], a[2]) & 0xFF) != 0); }},
    {"Pause", 1, false, [](char **, OutputLine &) { Pause(kKeyPrompt); }},
    {"PHPDateNow", 2, true, [](char **a, OutputLine &l) { SetLineFromResult(l, PHPDateNow(a[1])); }},
    {"MTRandomStr", 3, false, [](char **a, OutputLine &l) {
       int32_t length = IntegerArgument(a[1]);
       SetLineFromResult(l, MTRandomStr(length > 256 ? 256 : length, static_cast<int16_t>(IntegerArgument(a[2]))));
     }},
    {"RotlByte", 3, false, [](char **a, OutputLine &l) {
       SetLine(l, RotlByte(static_cast<uint8_t>(IntegerArgument(a[1])), IntegerArgument(a[2])) & 0xFF);
     }},
    {"RotrByte", 3, false, [](char **a, OutputLine &l) {
       SetLine(l, RotrByte(static_cast<uint8_t>(IntegerArgument(a[1])), IntegerArgument(a[2])) & 0xFF);
     }},
    {"RotlLong", 3, false, [](char **a, OutputLine &l) { SetLine(l, RotlLong(IntegerArgument(a[1]), IntegerArgument(a[2]))); }},
    {"RotrLong", 3, false, [](char **a, OutputLine &l) { SetLine(l, RotrLong(IntegerArgument(a[1]), IntegerArgument(a[2]))); }},
    {"SetConsoleAttributes", 3, false, [](char **a, OutputLine &) {
       SetConsoleAttributes(static_cast<uint8_t>(IntegerArgument(a[1])), static_cast<uint8_t>(IntegerArgument(a[2])));
     }},
    {"ShlByte", 3, false, [](char **a, OutputLine &l) {
       SetLine(l, ShlByte(static_cast<uint8_t>(IntegerArgument(a[1])), IntegerArgument(a[2])) & 0xFF);
     }},
    {"ShrByte", 3, false, [](char **a, OutputLine &l) {
       SetLine(l, ShrByte(static_cast<uint8_t>(IntegerArgument(a[1])), IntegerArgument(a[2])) & 0xFFFF);
     }},
    {"ShlLong", 3, false, [](char **a, OutputLine &l) { SetLine(l, ShlLong(IntegerArgument(a[1]), IntegerArgument(a[2]))); }},
    {"ShrLong", 3, false, [](char **a, OutputLine &l) { SetLine(l, ShrLong(IntegerArgument(a[1]), IntegerArgument(a[2]))); }},
    {"StrToHex", 2, true, [](char **a, OutputLine &l) { SetLineFromResult(l, StrToHex(a[1], TokenLength(a[1]), 0)); }},
    {"WildcardMatch", 3, true, [](char **a, OutputLine &l) { SetLineTruth(l, WildcardMatch(a[1], a[2], 1) != 0); }},
    {"WriteLn", 2, true, [](char **a, OutputLine &l) { SetLine(l, a[1]); }},
};

bool SameNameIgnoringCase(const char *a, const char *b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
    if (!x) return true;
  }
}

const Command *FindCommand(const char *name, int32_t tokenCount) {
  for (const Command &command : kCommands) {
    bool countFits = command.extrasAllowed ? tokenCount >= command.tokens : tokenCount == command.tokens;
    if (countFits && SameNameIgnoringCase(name, command.name)) return &command;
  }
  return nullptr;
}

void RunCommandText(const char *commandText) {
  char **tokens = nullptr;
  int32_t count = text::SplitToList(commandText, &tokens, kTokenDelimiters);
  if (!tokens || count < 1) {
    text::FreeList(&tokens, count);
    return;
  }
  OutputLine line;
  if (const Command *command = FindCommand(tokens[0], count)) {
    // Commands that take an optional argument see a null token in its place.
    char *arguments[3] = {tokens[0], count > 1 ? tokens[1] : nullptr, count > 2 ? tokens[2] : nullptr};
    command->body(arguments, line);
  } else {
    std::snprintf(line.text, sizeof line.text,
                  "Function: [%s] isn't exported via Arbolet::Run() or doesn't support %i argument(s)\n",
                  tokens[0], static_cast<int>(count - 1));
  }
  if (line.text[0]) console::WriteLine(line.text);
  text::FreeList(&tokens, count);
}

}  // namespace

QUENDLE_API void QCALL Run(int32_t window, int32_t instance, const char *commandText, int32_t showCommand) {
  (void)window;
  (void)instance;
  console::Open();
  if (!commandText || !*commandText) {
    console::WriteLine("No command given\n");
  } else {
    RunCommandText(commandText);
  }
  std::fflush(stdout);
  if (showCommand == kShowDefault) console::WaitForKey(kKeyPrompt);
}
