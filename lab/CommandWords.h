// A command line's words, quoted so that the system's own reader gives each
// back as it was: a POSIX shell's on Linux, and on Windows the rules of
// CommandLineToArgvW, by which the program reads its command line there
// (cmd and PowerShell pass a double-quoted word on to it as typed; neither
// knows single quotes).
#pragma once

#include <string>

// As it is when no character of it means anything to a shell, else in
// single quotes, each single quote of it written '\''.
std::string PosixShellWord(const std::string& word);
// As it is when it holds only letters, digits and _-+=.:/\ (nothing that
// cmd or PowerShell reads as an operator, a variable, a comment or an
// array), else in double quotes: a quote of it as \", and the backslashes
// before a quote or before the closing one doubled. Within double quotes
// PowerShell still reads $ and ` and cmd reads %, which no quoting for both
// can keep; a file name seldom holds them.
std::string WindowsCommandWord(const std::string& word);
// The one for the system the program runs on.
std::string CommandWord(const std::string& word);
