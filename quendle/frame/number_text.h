// number_text.h -- decimal text of a double with a fixed number of decimals,
// written by the library itself so every target gives the same digits (the C
// libraries' printf differ past 17 significant digits and in how they spell
// infinities and NaN). The expression engine's ten-decimal values, the
// variant dumper's numbers and the twelve decimals of a serial date's text all
// come from here.
#ifndef QUENDLE_FRAME_NUMBER_TEXT_H
#define QUENDLE_FRAME_NUMBER_TEXT_H

#include <cstddef>
#include <string>

namespace frame {

// The most decimals WriteFixed writes, and room for any text it writes with
// them (sign, 309 digits, point, decimals).
constexpr int kMaxFixedDecimals = 12;
constexpr size_t kFixedTextSize = 336;

// Writes a finite value as "%.Nf" would with N = decimals (0..12, clamped):
// the exact value rounded to nearest with halves to even, at least one digit
// before the point, no point for 0 decimals, and "-" whenever the sign bit is
// set (also when the value rounds to zero). Returns the length written, no
// terminator; writes nothing and returns 0 for an infinity or NaN.
size_t WriteFixed(double value, int decimals, char *out);

// The same as a string, with infinities as "inf" or "-inf" and every NaN as
// "nan".
std::string FixedText(double value, int decimals);

}  // namespace frame

#endif
