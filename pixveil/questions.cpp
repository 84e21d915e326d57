// questions.cpp -- the Y/N/A/Q questions: the prompt line in its colour, then
// the keys on the console, the answer echoed.
#include "questions.h"

#include <cstdint>

#include "dialogue.h"
#include "output.h"
#include "paths.h"
#include "platform/console.h"

namespace pixveil {
namespace {

// The process question draws its keys in 0xFFFFFF, of which the console
// keeps the attribute word 0xFFFF, as it always has.
constexpr uint32_t kProcessKeys = 0xFFFFFF;

Reply AskYesNoAllQuit(uint32_t keyAttribute) {
  KeyQuestion question;
  question.keys = "YNAQ";
  question.attribute = keyAttribute;
  switch (AskKey(question)) {
    case 'Y': return Reply::kYes;
    case 'N': return Reply::kNo;
    case 'A': return Reply::kAll;
    case 'Q':
    case os::kKeyEscape: break;
    default: return Reply::kEnter;
  }
  SetAttribute(kError);
  Print("* Cancelled *\n");
  SetAttribute(kNormal);
  return Reply::kQuit;
}

// "<question>: "<path>" ?" in the error colour, the keys in the normal one.
Reply AskAboutOutput(const char *question, const std::string &path) {
  SetAttribute(kError);
  Print("\xFE %s: \"%s\" ?", question, VisibleName(path).c_str());
  SetAttribute(kNormal);
  return AskYesNoAllQuit(kNormal);
}

}  // namespace

Reply AskToProcess(const std::string &name) {
  SetAttribute(kProgress);
  Print("\xFE Process %s ?", VisibleName(name).c_str());
  SetAttribute(kNormal);
  return AskYesNoAllQuit(kProcessKeys);
}

Reply AskToReplace(const std::string &path) { return AskAboutOutput("Overwrite", path); }

Reply AskToCreateDotFile(const std::string &path) { return AskAboutOutput("Create dot-file", path); }

}  // namespace pixveil
