// dialogue.h -- the paged help screen and the one-key question.
#ifndef PIXVEIL_DIALOGUE_H
#define PIXVEIL_DIALOGUE_H

#include <cstdint>

#include "output.h"

namespace pixveil {

// Number of help lines; line 0 is the banner.
constexpr int kHelpLineCount = 27;
extern const char *const kHelpLines[kHelpLineCount];

// Pages through the help until ESC or Q closes it, when standard input and
// output are a terminal; otherwise prints it whole.
void ShowHelp();

// A one-key question. The keys are a list ("YNAQ") with ranges ("A-D").
struct KeyQuestion {
  const char *keys = "";
  // Receives the answer's 1-based position in the list (0 for none).
  int *indexOut = nullptr;
  // Echo the answer after the question.
  bool echo = true;
  // Only the timeout ends the question: ESC and Enter do not.
  bool anyKey = false;
  // Seconds until the question gives up; 0 waits for ever.
  int timeoutSeconds = 0;
  // The question's console attribute.
  uint32_t attribute = kNormal;
};

// Asks the question. Returns the upper-cased key, 27 for ESC, 13 for Enter,
// 0 when the timeout ran out, or -4 empty list, -2 range end not a letter or
// digit, -1 range without an end, -3 range end before its start.
int AskKey(const KeyQuestion &question);

// Builds the key list AskKey offers; a negative code for a bad list.
int ParseKeyList(const char *keys, char *list, int capacity);

}  // namespace pixveil

#endif
