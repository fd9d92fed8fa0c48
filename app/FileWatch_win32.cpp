// Windows: the file is looked at every kStatInterval (no notifications are
// started, so UsesInotify() is false), through the attributes of its path.
#include "FileWatch.h"

#include <windows.h>

#include "WidePath.h"

namespace {

// A FILETIME counts 100 ns steps.
long long Nanoseconds(const FILETIME& t) {
    const unsigned long long steps = (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<long long>(steps) * 100;
}

}  // namespace

FileWatch::FileWatch(const std::string& path, Method /*method*/) : path_(path) { last_ = Stat(); }

FileWatch::~FileWatch() { StopInotify(); }

void FileWatch::StopInotify() { watched_.clear(); }

// A file replaced by a rename has a creation time of its own, which stands
// in for the inode; a write in place moves the time of writing.
FileWatch::Signature FileWatch::Stat() const {
    Signature s;
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (GetFileAttributesExW(WidePath(path_).c_str(), GetFileExInfoStandard, &info)) {
        s.exists = true;
        s.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                        info.nFileSizeLow);
        s.modifiedNs = Nanoseconds(info.ftLastWriteTime);
        s.changedNs = Nanoseconds(info.ftCreationTime);
    }
    return s;
}

void FileWatch::ReadEvents(double /*now*/) {}
