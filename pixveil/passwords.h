// passwords.h -- where the password comes from when no /P switch gives it,
// so that it need not show among the process's arguments: the file named by
// --password-file, the environment variable PIXVEIL_PASSWORD, or a prompt on
// the terminal with echo off.
#ifndef PIXVEIL_PASSWORDS_H
#define PIXVEIL_PASSWORDS_H

#include <string>

namespace pixveil {

enum class PasswordSearch {
  kFound,           // *password holds it (empty when an empty line was given)
  kNone,            // nothing gave one
  kMismatch,        // the two typed at the prompt differ
  kFileUnreadable,  // *reason says why
};

// The sources in turn: the password file when one is named (its first line
// without the line end), else the variable when it is set and not empty,
// else, when mayAsk, the prompt (twice when askTwice, as before encrypting,
// where a typing error would lock the file away). Each password is cut at
// 256 bytes, as /P cuts it.
PasswordSearch SeekPassword(const std::string &passwordFile, bool mayAsk, bool askTwice, std::string *password,
                            std::string *reason);

}  // namespace pixveil

#endif
