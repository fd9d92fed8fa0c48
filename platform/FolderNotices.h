// What each system brings to the file watch (FileWatch.h), which settles
// and looks the same way everywhere: a look at the file, and the notices of
// changes in its folder. Only the watch and its tests include this.
#pragma once

#include <memory>
#include <string>

#include "platform/FileWatch.h"

// What the file at the path looks like now.
FileLook LookAtFile(const std::string& path);

// The system's notices of the watched file's folder, queued by the system
// and read without waiting.
class FolderNotices {
public:
    // What one read heard of the file.
    struct News {
        bool heard = false;      // a change of the file, or lost notices that may have been of it
        bool saveEnded = false;  // by the system's own rule, a save of the file ended
        bool lost = false;       // the folder itself went away or can no longer be read
    };

    virtual ~FolderNotices() = default;

    // What has come since the last read.
    virtual News Read() = 0;

    // Whether the notices alone say when the file changed (inotify). If not
    // (Windows), a notice only has the file looked at at once, and it is
    // looked at every FileWatch::kStatInterval besides.
    virtual bool Promised() const = 0;
};

// Notices of the path's folder (and, where the system follows links, of
// the folder of the file a link leads to); null where none can be had.
std::unique_ptr<FolderNotices> StartFolderNotices(const std::string& path);
