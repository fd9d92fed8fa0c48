// The look at the file on a POSIX system: what stat says of it.
#include "platform/FolderNotices.h"

#include <sys/stat.h>

namespace {

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

FileLook LookAtFile(const std::string& path) {
    FileLook look;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        look.exists = true;
        look.device = info.st_dev;
        look.inode = info.st_ino;
        look.size = info.st_size;
        look.modifiedNs = Nanoseconds(info.st_mtim);
        look.changedNs = Nanoseconds(info.st_ctim);
    }
    return look;
}
