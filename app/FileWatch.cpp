// What every system shares of the watch: the stat poll and the settling.
// Starting and reading the system's own notifications, and the stat itself,
// are in FileWatch_posix.cpp and FileWatch_win32.cpp.
#include "app/FileWatch.h"

bool FileWatch::Signature::operator==(const Signature& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modifiedNs == o.modifiedNs && changedNs == o.changedNs;
}

bool FileWatch::ChangeDue(double now) {
    if (UsesNotifications()) {
        ReadEvents(now);
    } else {
        StatPoll(now);
    }
    return settler_.Due(now);
}

void FileWatch::StatPoll(double now) {
    if (now < nextStat_) {
        return;
    }
    nextStat_ = now + kStatInterval;
    const Signature current = Stat();
    if (!(current == last_)) {
        last_ = current;
        settler_.Event(now);
    }
}
