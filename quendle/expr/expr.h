// expr.h -- the pieces of the expression evaluator that the front end and the
// tests reach: error codes, number text in and out, and the bracket resolver.
#ifndef QUENDLE_EXPR_EXPR_H
#define QUENDLE_EXPR_EXPR_H

#include <cstddef>
#include <cstdint>

namespace expr {

// The error codes Expr, ResolveBrackets and Expression report (6 is never set).
enum ErrorCode : int16_t {
  kSuccess = 0,
  kSyntax = 1,             // unexpected character, dangling operator, unmatched "(", empty literal
  kDivisionByZero = 2,     // "/" or remainder by 0
  kMisplacedOperator = 3,  // operator while one is pending, three signs in a row
  kBracketPlace = 4,       // a bracket Expr cannot read, or brackets out of order
  kNumberTooFar = 5,       // a digit more than 256 characters into the text
  kNoMemory = 7,           // no memory, or a null or empty text given to Expression
  kOverflow = 8,           // "#INF", a product that underflows to 0, a power exponent above 264
  kHexTooLong = 9,         // hexadecimal literal of more than 8 digits
  kPowerRange = 10,        // power with base 0, exponent 0 or a result of 0
  kRomanTooLong = 11,      // Roman literal of more than 17 characters
  kBinaryTooLong = 12,     // base-2 literal of more than 32 digits
};

// Reads text[0..length) as the C library's atof reads a number: an optional
// sign, digits with at most one point, an optional exponent with digits; the
// longest such leading part counts, none gives 0. Correctly rounded on every
// target; a magnitude beyond the double range gives an infinity, one below it 0.
double ReadDecimal(const char *text, size_t length);

// Room for any text WriteTenDecimals writes (sign, 309 digits, point, ten decimals).
constexpr size_t kTenDecimalsSize = 336;

// Writes value as fixed-point text with exactly ten decimals, rounded to the
// nearest (halves to even), with "-" whenever the sign bit is set (also when
// it rounds to zero). An infinity or NaN is written "1.#INF" (with its sign),
// which Expr refuses with kOverflow. Returns the length; no terminator.
size_t WriteTenDecimals(double value, char *out);

// Evaluates the heap text *text (malloc'd, zero-terminated) with brackets:
// each bracketed group, innermost first, is evaluated by Expr and written back
// with ten decimals; then the bracket-free text is evaluated. Once every group
// is resolved, *text is replaced by the bracket-free text (the old one freed;
// the caller frees the new one); when a group fails, *text is left as it was.
// On failure the result is 0.0 and *error holds the code: kSyntax for a "("
// without its ")", kNoMemory, or what Expr set.
// Works without recursion, so the depth of nesting is bounded only by memory.
double ResolveBrackets(char **text, int16_t *error);

}  // namespace expr

#endif
