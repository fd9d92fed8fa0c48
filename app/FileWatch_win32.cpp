// Windows: the file's folder is watched through ReadDirectoryChangesW. One
// overlapped read is always pending; once per pass of the loop
// GetOverlappedResult looks, without waiting, whether it has completed, and
// the names it reports are held against the file's. A change reported for
// the file has the file's attributes looked at at once, and they are looked
// at every kStatInterval besides: a folder's notifications are not promised
// everywhere (a share may send none; under Wine on a loaded machine, one
// program in some twenty test runs heard nothing at all), and the attributes decide
// whether the file changed, so a change that both report is acted on once.
// Where the folder cannot be opened or read, the attributes alone are
// looked at, as in the stat mode.
#include "app/FileWatch.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "platform/WidePath.h"

namespace {

// A FILETIME counts 100 ns steps.
long long Nanoseconds(const FILETIME& t) {
    const unsigned long long steps = (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<long long>(steps) * 100;
}

// The folder and the last part of a path, at either kind of slash.
void Split(const std::wstring& path, std::wstring* folder, std::wstring* name) {
    const std::size_t slash = path.find_last_of(L"\\/");
    *folder = slash == std::wstring::npos ? L"." : path.substr(0, slash == 0 || path[slash - 1] == L':' ? slash + 1 : slash);
    *name = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Names in a folder are the same whatever their letters' case.
bool SameName(const wchar_t* a, std::size_t aLength, const std::wstring& b) {
    return CompareStringOrdinal(a, static_cast<int>(aLength), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

const DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                       FILE_NOTIFY_CHANGE_CREATION;

}  // namespace

struct FileWatch::FolderChanges {
    HANDLE folder = INVALID_HANDLE_VALUE;
    OVERLAPPED pending{};
    std::wstring name;
    // The records are DWORD-aligned; 64 kB is the most a read of a folder
    // over the network may take.
    alignas(DWORD) unsigned char records[64 * 1024];

    bool Read() {
        std::memset(&pending, 0, sizeof pending);
        return ReadDirectoryChangesW(folder, records, sizeof records, FALSE, kChanges, nullptr, &pending,
                                     nullptr) != 0;
    }
    ~FolderChanges() {
        if (folder != INVALID_HANDLE_VALUE) {
            // The read must be over before its buffer goes.
            DWORD bytes = 0;
            if (CancelIoEx(folder, &pending)) {
                GetOverlappedResult(folder, &pending, &bytes, TRUE);
            }
            CloseHandle(folder);
        }
    }
};

FileWatch::FileWatch(const std::string& path, Method method) : path_(path) {
    last_ = Stat();
    if (method == Method::kStat) {
        return;
    }
    auto changes = std::make_unique<FolderChanges>();
    std::wstring folder;
    Split(WidePath(path), &folder, &changes->name);
    // A folder opens only with backup semantics; sharing everything lets
    // others rename and delete in it, and the file itself, as before.
    changes->folder = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (changes->folder == INVALID_HANDLE_VALUE || !changes->Read()) {
        return;  // stat it is
    }
    folderChanges_ = std::move(changes);
}

FileWatch::~FileWatch() { StopInotify(); }

void FileWatch::StopInotify() {
    folderChanges_.reset();
    watched_.clear();
}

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

// Windows tells of no closed write: a write is settled like any event, and
// only a rename onto the name ends a save at once.
void FileWatch::ReadEvents(double now) {
    FolderChanges& changes = *folderChanges_;
    bool reported = false;
    bool renamedOnto = false;
    DWORD bytes = 0;
    while (GetOverlappedResult(changes.folder, &changes.pending, &bytes, FALSE)) {
        reported = reported || bytes == 0;  // more than the buffer held: one of them may have been ours
        for (DWORD at = 0; bytes > 0;) {
            FILE_NOTIFY_INFORMATION record;
            std::memcpy(&record, changes.records + at, offsetof(FILE_NOTIFY_INFORMATION, FileName));
            const auto* name = reinterpret_cast<const wchar_t*>(changes.records + at +
                                                                offsetof(FILE_NOTIFY_INFORMATION, FileName));
            if (SameName(name, record.FileNameLength / sizeof(wchar_t), changes.name)) {
                reported = true;
                renamedOnto = renamedOnto || record.Action == FILE_ACTION_RENAMED_NEW_NAME;
            }
            if (record.NextEntryOffset == 0) {
                break;
            }
            at += record.NextEntryOffset;
        }
        if (!changes.Read()) {
            break;
        }
    }
    const DWORD error = GetLastError();
    if (error != ERROR_IO_INCOMPLETE && error != ERROR_IO_PENDING) {
        // The folder itself went away, or cannot be read: look at the file instead.
        StopInotify();
        last_ = Stat();
        nextStat_ = now + kStatInterval;
        settler_.Event(now);
        return;
    }
    // A report has the attributes looked at now; StatPoll acts on a change
    // they show, once, whichever of the two saw it first.
    if (reported) {
        nextStat_ = now;
    }
    StatPoll(now);
    if (renamedOnto && settler_.Pending()) {
        settler_.SaveEnded(now);
    }
}
