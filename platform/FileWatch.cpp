// What every system shares of the watch: the stat poll, the settling, and
// what is done with the notices. Starting and reading the system's own
// notices, and the look at the file, are each system's (FolderNotices.h).
#include "platform/FileWatch.h"

#include <utility>

#include "platform/FolderNotices.h"

bool FileLook::operator==(const FileLook& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modifiedNs == o.modifiedNs && changedNs == o.changedNs;
}

FileWatch::FileWatch(const std::string& path, Method method) : path_(path), last_(LookAtFile(path)) {
    if (method == Method::kBest) {
        notices_ = StartFolderNotices(path);
    }
}

FileWatch::FileWatch(const std::string& path, std::unique_ptr<FolderNotices> notices)
    : path_(path), notices_(std::move(notices)), last_(LookAtFile(path)) {}

FileWatch::~FileWatch() = default;

bool FileWatch::ChangeDue(double now) {
    if (notices_ != nullptr) {
        HearNotices(now);
    } else {
        StatPoll(now);
    }
    return settler_.Due(now);
}

void FileWatch::HearNotices(double now) {
    const FolderNotices::News news = notices_->Read();
    if (news.lost) {
        // Nothing more will be heard of the folder: look at the file instead.
        notices_.reset();
        last_ = LookAtFile(path_);
        nextStat_ = now + kStatInterval;
        settler_.Event(now);
        return;
    }
    if (notices_->Promised()) {
        if (news.heard && news.saveEnded) {
            settler_.SaveEnded(now);
        } else if (news.heard) {
            settler_.Event(now);
        }
        return;
    }
    // A notice has the file looked at now; the look decides whether it
    // changed, so a change that both report is acted on once, whichever of
    // the two saw it first.
    if (news.heard) {
        nextStat_ = now;
    }
    StatPoll(now);
    if (news.saveEnded && settler_.Pending()) {
        settler_.SaveEnded(now);
    }
}

void FileWatch::StatPoll(double now) {
    if (now < nextStat_) {
        return;
    }
    nextStat_ = now + kStatInterval;
    const FileLook current = LookAtFile(path_);
    if (current != last_) {
        last_ = current;
        settler_.Event(now);
    }
}
