// grouping.h -- thousands grouping of number texts, shared by Comma and
// CommaStr (and through CommaStr by the command dispatcher).
#ifndef QUENDLE_TEXT_GROUPING_H
#define QUENDLE_TEXT_GROUPING_H

#include <cstddef>

namespace text {

// The longest grouped result, in characters; an area for GroupThousands holds
// this many plus a terminator.
constexpr size_t kGroupedMax = 512;

// Writes text with "," between groups of three digits before its point and at
// most decimals characters after it (cut, never rounded) into area, which has
// room for kGroupedMax characters and a terminator. The characters are not
// checked: whatever stands before the point is grouped. Returns area, or null
// when the text is blank or its grouped integer part is longer than
// kGroupedMax. A fraction that would run past kGroupedMax is cut there.
char *GroupThousands(const char *text, char *area, int decimals);

}  // namespace text

#endif
