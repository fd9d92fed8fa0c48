// The line "Saved NAME" that F12 makes the program print, and the shape of
// the NAME in it: orvanel-YYYYMMDD-HHMMSS.png, -N before .png when taken.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "tests/support/OrvanelProcess.h"

// Whether text at pos is orvanel-YYYYMMDD-HHMMSS, then optionally -N, then
// .png; *end is where it ends.
bool IsPictureName(const std::string& text, std::size_t pos, std::size_t* end);

// The name in the line "Saved NAME" on standard output, ended by lineEnd
// ("\r\n" from a Windows program's C runtime), once it is there; "" on
// time-out.
std::string WaitForSaved(OrvanelProcess* program, double timeoutSeconds, const std::string& lineEnd = "\n");

// YYYYMMDD-HHMMSS of the local time t, as the names of saved files have it.
std::string SavedNameStamp(std::time_t t);
