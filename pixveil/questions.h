// questions.h -- the tool's two questions, both answered with Y, N, A or Q:
// whether to process a file, and whether to replace a file that exists.
#ifndef PIXVEIL_QUESTIONS_H
#define PIXVEIL_QUESTIONS_H

#include <string>

namespace pixveil {

// ESC counts as Q. kQuit has already told the user "* Cancelled *"; the run
// ends there. Enter answers neither yes nor no: each question says what it
// means there.
enum class Reply { kYes, kNo, kAll, kQuit, kEnter };

// "Process <name> ?", asked before each file while confirming.
Reply AskToProcess(const std::string &name);
// "Overwrite: "<path>" ?", asked before an output replaces a file.
Reply AskToReplace(const std::string &path);
// "Create dot-file: "<path>" ?", asked before a container's stored name
// makes a new file whose name begins with a dot.
Reply AskToCreateDotFile(const std::string &path);

}  // namespace pixveil

#endif
