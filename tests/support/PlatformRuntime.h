// What a unit suite must know of the C runtime it runs on, so that the same
// cases hold on Linux (glibc) and on Windows (MinGW-w64's runtime).
#pragma once

#include <string>
#include <vector>

// The regular expression of a death test for assert's message naming the
// expression and where it failed (a file's or function's name, itself a
// pattern). glibc prints "FILE:LINE: FUNCTION: Assertion `EXPRESSION'
// failed.", Windows' runtime "Assertion failed: EXPRESSION, file FILE, line
// LINE": the same parts the other way round. GoogleTest's regular
// expressions on Windows have no alternation, so each system gets its order.
std::string AssertionPattern(const std::string& where, const std::string& expression);

// std::cos as the C library computes it while the program runs, for the
// values a case expects from code that calls it. The compiler folds the
// cosine of a constant to the exact value, which the library need not give:
// MinGW-w64's cos (x87's fcos) is off by 3e-5 of the value about 90 degrees,
// where the value is 6e-17. Defined in a file of its own, so the call is
// never folded.
double LibraryCos(double x);

// The words of a command line as the system reads them back: a POSIX shell
// (/bin/sh) on Linux, CommandLineToArgvW on Windows. The line's own
// program name is the first word.
std::vector<std::string> ArgumentsOfCommandLine(const std::string& line);
