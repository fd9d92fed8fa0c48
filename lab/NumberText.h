// Numbers as text for people and for the program's own readers: the
// shortest text that reads back as the very same value, in the precision
// the value is kept in. A float and a double of "the same" number differ:
// 0.07f is 0.070000000298... as a double, so a float written as a double
// shows digits nobody typed.
#pragma once

#include <string>

// The fewest significant digits that strtod reads back as exactly x, without
// an exponent from 1e-4 up to 1e16: "0.1", "25", "6.283185307179586", "1e-05".
std::string ShortestText(double x);
// The same for a float, read back with strtof: 0.07f as "0.07".
std::string ShortestText(float x);
// x with that many digits after the point, rounded to the nearest.
std::string FixedText(double x, int decimals);

// The double that a float's shortest text reads as: what was typed into a
// field that edits floats (0.07f gives 0.07, not 0.070000000298...). It
// rounds to the same float again.
double TypedDouble(float x);
