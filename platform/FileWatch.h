// Watching one file for changes while the program runs: written in place,
// replaced by a rename (how most editors save), deleted and made again.
//
// On Linux the file's folder is watched through inotify, whose queue is read
// without blocking once per pass of the loop: no thread, and no look at the
// disk per frame. When the path is a symbolic link, the folder of the file
// it leads to is watched as well. On Windows the folder's changes come
// through ReadDirectoryChangesW, an overlapped read whose completion is
// looked at once per pass, likewise without a thread; there the file is
// also looked at every 250 ms, as notifications of a folder are not
// promised everywhere (FileWatch_win32.cpp). Where no notifications can be
// had (another system, no folder to watch, the limit of watches reached)
// the file is looked at with stat at most every 250 ms instead; on Windows
// that look is its size and its times of writing and of creation.
//
// A save ends when the file written is closed, or when a new file is renamed
// onto its name: that change is due at once. Anything else (a write not yet
// closed, a deletion, whatever stat sees) is due only once the events have
// settled for 100 ms, so that an editor's several writes make one reload. A
// file caught half-written is just a failed reload, and the next event
// reloads again.
//
// The settling and the looks are the same on every system (FileWatch.cpp);
// each system brings only its notices and its look (FolderNotices.h).
#pragma once

#include <memory>
#include <string>

// The settling rule on its own: every event moves the due time on; the
// change is due in the first call at least kSettleSeconds after the last,
// or at once after a save that ended (unless another event follows it).
class ChangeSettler {
public:
    static constexpr double kSettleSeconds = 0.1;

    void Event(double now) {
        pending_ = true;
        due_ = now + kSettleSeconds;
    }
    void SaveEnded(double now) {
        pending_ = true;
        due_ = now;
    }
    // True once, in the first call at or after the due time.
    bool Due(double now) {
        if (!pending_ || now < due_) {
            return false;
        }
        pending_ = false;
        return true;
    }
    bool Pending() const { return pending_; }

private:
    bool pending_ = false;
    double due_ = 0.0;
};

// What a look at the file sees; a file that is not there is all zeros. A
// system without inodes leaves them zero and puts in changedNs what stands
// in for one (Windows: the time of creation, new with a file renamed onto
// the name).
struct FileLook {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;

    bool operator==(const FileLook& o) const;
    bool operator!=(const FileLook& o) const { return !(*this == o); }
};

class FolderNotices;

class FileWatch {
public:
    static constexpr double kStatInterval = 0.25;

    enum class Method { kBest, kStat };

    // Starts watching the path as given (relative to the working directory):
    // through the system's notifications where they can be had, or with
    // stat when asked.
    explicit FileWatch(const std::string& path, Method method = Method::kBest);
    // Starts watching the path with the notices given (null: stat alone):
    // the system's own are one kind (StartFolderNotices), and any other
    // kind is acted on as theirs are.
    FileWatch(const std::string& path, std::unique_ptr<FolderNotices> notices);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Once per pass of the loop, with a steady time in seconds: true when a
    // change has settled and is due for acting on. Makes no OpenGL call.
    bool ChangeDue(double now);

    // Whether the system's notifications do the watching (inotify, or on
    // Windows the folder's changes); else stat, every kStatInterval.
    bool UsesNotifications() const { return notices_ != nullptr; }

private:
    void StatPoll(double now);
    void HearNotices(double now);

    std::string path_;
    std::unique_ptr<FolderNotices> notices_;
    ChangeSettler settler_;
    FileLook last_;
    double nextStat_ = 0.0;
};
