/*
 * Forwards to std::cos from a translation unit that callers cannot see into.
 */
#include <cmath>

#include "PlatformRuntime.h"

double LibraryCos(double x) { return std::cos(x); }
