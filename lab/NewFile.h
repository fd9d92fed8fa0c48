// Files the program saves when asked (a screenshot, a plot): each a new
// file in the working directory, named by the local time, that never takes
// the place of a file already there.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Creates STEM-YYYYMMDD-HHMMSS.EXT (extension with its dot), or -2, -3,
// ... after the time when that name is taken, and has write fill it: write
// returns false, errno set where it can, when it could not. Then prints
// "Saved NAME" on standard output; when the file cannot be made or written,
// one line on standard error names the file and the reason, and nothing is
// left behind. The file's name, or "" on failure; *said, when given, the
// line printed without its line feed.
std::string SaveNewFile(const std::string& stem, const std::string& extension,
                        const std::function<bool(std::FILE*)>& write, std::string* said = nullptr);
