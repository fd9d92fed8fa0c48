// Opening a file that must be a regular one, without ever blocking: only a
// regular file is opened for reading; a named pipe with no writer, a device
// or a folder is recognised from the open handle, before anything is read.
// The caller words the messages; this says what it found.
#pragma once

#include <cstdio>
#include <string>

struct OpenedFile {
    std::FILE* file = nullptr;         // open for reading (binary) when a regular file
    unsigned long long size = 0;       // the file's size when it opened
    const char* notRegular = nullptr;  // else what the path names, e.g. "a directory";
                                       // null too when nothing could be opened, and
                                       // errno then says why, on every system
};

// The path is UTF-8, on every system.
OpenedFile OpenIfRegular(const std::string& path);
