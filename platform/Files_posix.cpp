/*
 * Each call passes the path's bytes to the system unchanged, since POSIX takes them as they are.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* CreateNewFile(const std::string& path, int* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    // errno is saved before close and unlink can change it; the new, empty file is removed so the
    // name is free again.
    if (file == nullptr) {
        *error = errno;
        close(fd);
        unlink(path.c_str());
    }
    return file;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }
