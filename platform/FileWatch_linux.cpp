// Linux: the folder's notices come through inotify. A closed write and a
// rename onto the name end a save; the notices are promised, so no look at
// the file is needed while they come.
#include "platform/FolderNotices.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The folder and the last part of a path.
void Split(const std::string& path, std::string* folder, std::string* name) {
    const std::size_t slash = path.find_last_of('/');
    *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

class Inotify final : public FolderNotices {
public:
    explicit Inotify(int descriptor) : inotify_(descriptor) {}
    ~Inotify() override { close(inotify_); }
    Inotify(const Inotify&) = delete;
    Inotify& operator=(const Inotify&) = delete;

    // Watches the folder of the path for the name in it; false when the
    // folder cannot be watched.
    bool Add(const std::string& path) {
        const uint32_t events = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_ONLYDIR;
        Watched w;
        std::string folder;
        Split(path, &folder, &w.name);
        w.descriptor = inotify_add_watch(inotify_, folder.c_str(), events);
        watched_.push_back(w);
        return w.descriptor >= 0;
    }

    News Read() override {
        News news;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(inotify_, buffer, sizeof buffer);
            if (n <= 0) {
                return news;  // EAGAIN: nothing more queued
            }
            for (ssize_t at = 0; at < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof event;
                at += static_cast<ssize_t>(sizeof event + event.len);
                bool ours = (event.mask & IN_Q_OVERFLOW) != 0;  // a lost event may have been ours
                for (const Watched& w : watched_) {
                    ours = ours || (event.len > 0 && event.wd == w.descriptor && w.name == name);
                }
                if (ours) {
                    // The last of the file's events decides: a write after
                    // a closed one settles again.
                    news.heard = true;
                    news.saveEnded = (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
                }
                if ((event.mask & IN_IGNORED) != 0) {
                    news.lost = true;  // a folder itself went away
                    return news;
                }
            }
        }
    }

    bool Promised() const override { return true; }

private:
    // A folder inotify watches, and the name in it that is the file.
    struct Watched {
        int descriptor = -1;
        std::string name;
    };

    int inotify_;
    std::vector<Watched> watched_;
};

}  // namespace

std::unique_ptr<FolderNotices> StartFolderNotices(const std::string& path) {
    const int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    auto notices = std::make_unique<Inotify>(descriptor);
    // The path's own folder, and where a link leads: the build's shader
    // file is a link to the source's, which is the one people edit.
    std::vector<std::string> paths = {path};
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* target = realpath(path.c_str(), nullptr);
        if (target != nullptr) {
            paths.push_back(target);
            std::free(target);
        }
    }
    for (const std::string& p : paths) {
        if (!notices->Add(p)) {
            return nullptr;
        }
    }
    return notices;
}
