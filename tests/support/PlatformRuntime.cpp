/*
 * Calls std::cos where the compiler sees no constant argument.
 */
#include <cmath>

#include "tests/support/PlatformRuntime.h"

double LibraryCos(double x) { return std::cos(x); }
