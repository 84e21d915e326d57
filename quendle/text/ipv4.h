// ipv4.h -- reading dotted IPv4 address text, shared by IPToLong and MatchCIDR.
#ifndef QUENDLE_TEXT_IPV4_H
#define QUENDLE_TEXT_IPV4_H

#include <cstdint>

namespace text {

// The address value of a text of exactly three "." (a.b.c.d is
// a*2^24 + b*2^16 + c*2^8 + d). A ".", a space or the text's last character
// ends a part; an empty part is 0; characters other than digits, "." and
// space are skipped. 0 for a null text, a text without exactly three points,
// more than four parts, a part of more than three digits or above 255.
uint32_t ParseIPv4(const char *text);

// Whether a text may stand for an address in MatchCIDR: at most 16
// characters of digits (at most three per part), "?", "*" and up to three
// "." that each end a non-empty part. A null or empty text passes.
bool LooksLikeIPv4(const char *text);

}  // namespace text

#endif
