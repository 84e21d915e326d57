// brackets.h -- the bracket scanner the expression engine shares with the
// bracket exports.
#ifndef QUENDLE_TEXT_BRACKETS_H
#define QUENDLE_TEXT_BRACKETS_H

#include <cstdint>

namespace text {

// The bracketed part of text whose opening bracket is at the 1-based
// position, as FindClosingBracket pairs it: strictly between the brackets
// when inner, else both brackets included. A zero-terminated copy from malloc
// that the caller frees with free(): empty when inner and the brackets are
// adjacent; null when there is no closing bracket or no memory.
char *CopyBracketedPart(const char *text, int32_t position, bool inner);

}  // namespace text

#endif
