// The local calendar time of a moment, for the names of screenshots and the
// panel's "loaded at" line.
#pragma once

#include <ctime>

std::tm LocalTime(std::time_t moment);
