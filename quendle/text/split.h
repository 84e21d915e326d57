// split.h -- the list splitter and the case-insensitive tokeniser that several
// families share (program arguments, the IP matcher, file listing, Run and the
// Tokenise export), plus the byte-set and strtok-rule tokeniser behind them.
#ifndef QUENDLE_TEXT_SPLIT_H
#define QUENDLE_TEXT_SPLIT_H

#include <cstdint>

namespace text {

// A set of byte values, tested in constant time whatever its size.
struct ByteSet {
  uint32_t bits[8];
};
// The bytes of a zero-terminated text (null: the empty set).
ByteSet MakeByteSet(const char *bytes);
inline bool Contains(const ByteSet &set, unsigned char byte) { return (set.bits[byte >> 5] >> (byte & 31)) & 1u; }

// The next token by the standard library's strtok rules, without its hidden
// state: runs of delimiters count as one, delimiters at either end are
// skipped, no token is empty. *cursor holds the position to go on from (null
// once the text is used up); the delimiter that ends a token is overwritten
// by a zero byte. Null when no token is left.
char *NextStrtokToken(char **cursor, const ByteSet &delimiters);

// The case-insensitive tokeniser. A non-null text starts a new tokenisation,
// a null text continues the last one; the continuation is process-wide and
// shared by every caller. Each delimiter found (letters match in either case)
// is overwritten by a zero byte. Consecutive delimiters give empty tokens; on
// its first call a text without any delimiter gives no token (null).
char *stritok(char *text, const char *delimiters);

// Forgets the tokeniser's continuation. A caller that tokenised a buffer it is
// about to free calls this, so the continuation never points at freed memory.
void ResetStritok();

// Cuts the first 1024 bytes of text by strtok rules over the delimiter set
// into a new heap list of heap strings stored in *list; returns the number of
// pieces. *list is null when there is no piece or the list could not be
// allocated (the count is still returned, so test the list before use); when a
// piece cannot be copied the result is 0 and *list null.
int32_t SplitToList(const char *text, char ***list, const char *delimiters);

// Frees the n strings of a list made by SplitToList (null entries skipped) and
// the list itself, and sets *list to null; a null list is left alone.
void FreeList(char ***list, int32_t n);

}  // namespace text

#endif
