// passwords.cpp -- the password file, the environment and the prompt.
#include "passwords.h"

#include <cstdio>

#include "arguments.h"
#include "platform/files.h"
#include "platform/password.h"
#include "platform/problems.h"
#include "report.h"
#include "streaming.h"

namespace pixveil {
namespace {

constexpr char kPasswordVariable[] = "PIXVEIL_PASSWORD";

// Returns the text unchanged when it is at most kMaxPassword bytes, else its first kMaxPassword
// bytes.
std::string CutToPassword(std::string text) {
  if (text.size() > kMaxPassword) text.resize(kMaxPassword);
  return text;
}

// The first line, without "\n" or "\r\n".
bool ReadFirstLine(const std::string &path, std::string *line, std::string *reason) {
  if (os::IsDirectory(path.c_str())) {
    *reason = "it is a folder";
    return false;
  }
  // Cleared first so that LastFileProblem tells of this open alone.
  os::ClearFileProblem();
  InputFile file(os::OpenFile(path.c_str(), "rb"));
  if (!file) {
    *reason = ProblemReason(os::LastFileProblem());
    return false;
  }
  line->clear();
  for (int c = std::fgetc(file.get()); c != EOF && c != '\n'; c = std::fgetc(file.get()))
    if (line->size() <= kMaxPassword) line->push_back(static_cast<char>(c));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace

PasswordSearch SeekPassword(const std::string &passwordFile, bool mayAsk, bool askTwice, std::string *password,
                            std::string *reason) {
  // A named file wins over the variable even when the variable is set, and its unreadability ends
  // the search instead of falling through.
  if (!passwordFile.empty()) {
    std::string line;
    if (!ReadFirstLine(passwordFile, &line, reason)) return PasswordSearch::kFileUnreadable;
    *password = CutToPassword(line);
    return PasswordSearch::kFound;
  }
  const std::string variable = os::EnvironmentText(kPasswordVariable);
  if (!variable.empty()) {
    *password = CutToPassword(variable);
    return PasswordSearch::kFound;
  }
  std::string typed;
  // A prompt that cannot be shown or read counts as no password, the same as not being allowed to
  // ask.
  if (!mayAsk || !os::AskHiddenLine("Password: ", &typed)) return PasswordSearch::kNone;
  // An empty first answer is taken at once, with no second prompt.
  if (askTwice && !typed.empty()) {
    std::string again;
    if (!os::AskHiddenLine("Password again: ", &again) || again != typed) return PasswordSearch::kMismatch;
  }
  *password = CutToPassword(typed);
  return PasswordSearch::kFound;
}

}  // namespace pixveil
