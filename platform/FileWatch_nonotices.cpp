// A POSIX system other than Linux: no notices of a folder are asked for, and
// the watch looks at the file with stat.
#include "platform/FolderNotices.h"

std::unique_ptr<FolderNotices> StartFolderNotices(const std::string&) { return nullptr; }
