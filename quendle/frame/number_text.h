// number_text.h -- decimal text of a double with a fixed number of decimals,
// written by the library itself so every target gives the same digits (the C
// libraries' printf differ past 17 significant digits and in how they spell
// infinities and NaN).
#ifndef QUENDLE_FRAME_NUMBER_TEXT_H
#define QUENDLE_FRAME_NUMBER_TEXT_H

#include <string>

namespace frame {

// The exact value of the double rounded to `decimals` places (ties to even),
// as "%.Nf" writes it: a "-" for every negative value (-0.0 included), at
// least one digit before the point, no point when decimals is 0. Infinities
// give "inf" or "-inf" and every NaN "nan".
std::string FixedText(double value, int decimals);

}  // namespace frame

#endif
