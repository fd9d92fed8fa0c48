// Files by their UTF-8 paths, on every system: opening one, claiming a new
// name by creating the file, removing one. On Windows the path reaches the
// system as UTF-16, so that any name works, not only the code page's.
#pragma once

#include <cstdio>
#include <string>

// std::fopen by a UTF-8 path; the mode as std::fopen takes it ("rb", "wb").
std::FILE* OpenFile(const std::string& path, const char* mode);

// Creates the file for writing in binary, only when no file of that name
// exists: null with *error set to errno (EEXIST when the name is taken).
std::FILE* CreateNewFile(const std::string& path, int* error);

// Removes the file; false when it could not be removed.
bool RemoveFile(const std::string& path);
