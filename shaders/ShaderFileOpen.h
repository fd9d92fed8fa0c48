// Opening the shader file for the loader, without ever blocking: only a
// regular file is opened for reading; a named pipe with no writer, a device
// or a folder is recognised from the open handle, before anything is read.
// The loader words the messages; this says what it found.
#pragma once

#include <cstdio>

struct OpenedSource {
    std::FILE* file = nullptr;        // open for reading (binary) when a regular file
    unsigned long long size = 0;      // the file's size when it opened
    const char* notRegular = nullptr;  // else what the path names, e.g. "a directory";
                                       // null too when nothing could be opened
};

OpenedSource OpenSourceFile(const char* fileName);
