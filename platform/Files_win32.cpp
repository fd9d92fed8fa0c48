/*
 * The same operations through the C runtime's wide calls, with each path converted by WidePath
 * first.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/WidePath.h"

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // Mode letters are ASCII, so widening char by char is enough.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(WidePath(path).c_str(), wideMode.c_str());
}

std::FILE* CreateNewFile(const std::string& path, int* error) {
    const std::wstring wide = WidePath(path);
    // _O_EXCL makes the check and the creation one step, so two programs cannot both claim a name.
    const int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        *error = errno;
        // Closed first, because Windows will not remove a file this descriptor still holds open.
        _close(fd);
        _wremove(wide.c_str());
    }
    return file;
}

bool RemoveFile(const std::string& path) { return _wremove(WidePath(path).c_str()) == 0; }
