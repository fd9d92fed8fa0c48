/*
 * Takes a file's signature by stat and, on Linux, listens through inotify for changes to it. The
 * folders are watched rather than the file, so that a file replaced by a rename is still noticed.
 * ReadEvents filters the folders' events by name and hands those that matter to settler_. If a
 * watch cannot be set up or is lost, StopInotify puts inotify_ back to -1 and the signature from
 * Stat is what is left to go by.
 */
#include "app/FileWatch.h"

#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/inotify.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The folder and the last part of a path.
void Split(const std::string& path, std::string* folder, std::string* name) {
    // "a/b.txt" gives "a" and "b.txt", "b.txt" gives "." and "b.txt", and "/b.txt" keeps "/" as
    // its folder.
    const std::size_t slash = path.find_last_of('/');
    *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct FileWatch::FolderChanges {};  // Windows' alone

FileWatch::FileWatch(const std::string& path, Method method) : path_(path) {
    last_ = Stat();
    (void)method;
#if defined(__linux__)
    if (method == Method::kStat) {
        return;
    }
    // Non-blocking, so that ReadEvents returns when the queue is empty instead of holding up the
    // caller.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const uint32_t events =
        IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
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
        Watched w;
        std::string folder;
        Split(p, &folder, &w.name);
        w.descriptor = inotify_ >= 0 ? inotify_add_watch(inotify_, folder.c_str(), events) : -1;
        // One folder that cannot be watched gives up both, since changes in it would go unheard.
        if (w.descriptor < 0) {
            StopInotify();
            return;
        }
        watched_.push_back(w);
    }
#endif
}

FileWatch::~FileWatch() { StopInotify(); }

void FileWatch::StopInotify() {
    if (inotify_ >= 0) {
        close(inotify_);
        inotify_ = -1;
    }
    watched_.clear();
}

FileWatch::Signature FileWatch::Stat() const {
    Signature s;
    struct stat info;
    // stat follows a link, so the signature is that of the file it leads to.
    if (stat(path_.c_str(), &info) == 0) {
        s.exists = true;
        s.device = info.st_dev;
        s.inode = info.st_ino;
        s.size = info.st_size;
        s.modifiedNs = Nanoseconds(info.st_mtim);
        s.changedNs = Nanoseconds(info.st_ctim);
    }
    return s;
}

void FileWatch::ReadEvents(double now) {
#if defined(__linux__)
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(inotify_, buffer, sizeof buffer);
        if (n <= 0) {
            return;  // EAGAIN: nothing more queued
        }
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            // event.len counts the name with its padding, so this lands on the next record.
            at += static_cast<ssize_t>(sizeof event + event.len);
            bool ours = (event.mask & IN_Q_OVERFLOW) != 0;  // a lost event may have been ours
            for (const Watched& w : watched_) {
                ours = ours || (event.len > 0 && event.wd == w.descriptor && w.name == name);
            }
            // A closed write or a rename onto the name ends a save; other events may come in the
            // middle of one.
            if (ours && (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0) {
                settler_.SaveEnded(now);
            } else if (ours) {
                settler_.Event(now);
            }
            if ((event.mask & IN_IGNORED) != 0) {
                // A folder itself went away: look at the file instead.
                StopInotify();
                last_ = Stat();
                nextStat_ = now + kStatInterval;
                settler_.Event(now);
                return;
            }
        }
    }
#else
    (void)now;
#endif
}

