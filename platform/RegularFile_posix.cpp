/*
 * The file is opened first and fstat then asks about the descriptor, not the path, so the file
 * checked is the file read even if the path is replaced in between.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileKinds.h"

namespace {

const char* KindOfFile(mode_t mode) {
    return S_ISDIR(mode)    ? kKindDirectory
           : S_ISFIFO(mode) ? "a named pipe (FIFO)"
           : S_ISCHR(mode)  ? kKindCharacterDevice
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : kKindUnknown;
}

}  // namespace

OpenedFile OpenIfRegular(const std::string& path) {
    OpenedFile opened;
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return opened;
    }
    struct stat info;
    // If fstat fails, info is unset, so known is tested before st_mode is read.
    const bool known = fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        opened.notRegular = known ? KindOfFile(info.st_mode) : kKindUnknown;
        close(fd);
        return opened;
    }
    // The stream now owns fd, and O_NONBLOCK makes no difference to reading a regular file.
    opened.file = fdopen(fd, "r");
    if (opened.file == nullptr) {
        close(fd);
        return opened;
    }
    opened.size = static_cast<unsigned long long>(info.st_size);
    return opened;
}
