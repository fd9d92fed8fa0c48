#include "lab/NumberText.h"

#include <cstdlib>

#include <fmt/format.h>

// {fmt}'s shortest round trip (Dragonbox) for the type given: the standard
// library's std::to_chars would do on the desktop, but the page's libc++ has
// none for floating point, and one formatter on every system prints the same
// digits everywhere.
std::string ShortestText(double x) { return fmt::format("{}", x); }
std::string ShortestText(float x) { return fmt::format("{}", x); }

std::string FixedText(double x, int decimals) { return fmt::format("{:.{}f}", x, decimals); }

double TypedDouble(float x) { return std::strtod(ShortestText(x).c_str(), nullptr); }
