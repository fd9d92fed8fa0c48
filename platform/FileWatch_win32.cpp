// Windows: the file's folder is watched through ReadDirectoryChangesW. One
// overlapped read is always pending; once per pass of the loop
// GetOverlappedResult looks, without waiting, whether it has completed, and
// the names it reports are held against the file's. These notices are not
// promised: a share may send none, and under Wine on a loaded machine one
// program in some twenty test runs heard nothing at all. So a notice only
// has the file's attributes looked at at once, they are looked at every
// FileWatch::kStatInterval besides, and the attributes decide whether the
// file changed. Where the folder cannot be opened or read, the attributes
// alone are looked at, as in the stat mode.
#include "platform/FolderNotices.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <utility>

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

class FolderChanges final : public FolderNotices {
public:
    FolderChanges(HANDLE folder, std::wstring name) : folder_(folder), name_(std::move(name)) {}
    ~FolderChanges() override {
        // The read must be over before its buffer goes.
        DWORD bytes = 0;
        if (CancelIoEx(folder_, &pending_)) {
            GetOverlappedResult(folder_, &pending_, &bytes, TRUE);
        }
        CloseHandle(folder_);
    }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Asks for the next changes; false when the folder cannot be read.
    bool StartRead() {
        std::memset(&pending_, 0, sizeof pending_);
        return ReadDirectoryChangesW(folder_, records_, sizeof records_, FALSE, kChanges, nullptr, &pending_,
                                     nullptr) != 0;
    }

    // Windows tells of no closed write: only a rename onto the name ends a
    // save, wherever it comes among the reports.
    News Read() override {
        News news;
        DWORD bytes = 0;
        while (GetOverlappedResult(folder_, &pending_, &bytes, FALSE)) {
            news.heard = news.heard || bytes == 0;  // more than the buffer held: one of them may have been ours
            for (DWORD at = 0; bytes > 0;) {
                FILE_NOTIFY_INFORMATION record;
                std::memcpy(&record, records_ + at, offsetof(FILE_NOTIFY_INFORMATION, FileName));
                const auto* name =
                    reinterpret_cast<const wchar_t*>(records_ + at + offsetof(FILE_NOTIFY_INFORMATION, FileName));
                if (SameName(name, record.FileNameLength / sizeof(wchar_t), name_)) {
                    news.heard = true;
                    news.saveEnded = news.saveEnded || record.Action == FILE_ACTION_RENAMED_NEW_NAME;
                }
                if (record.NextEntryOffset == 0) {
                    break;
                }
                at += record.NextEntryOffset;
            }
            if (!StartRead()) {
                break;
            }
        }
        const DWORD error = GetLastError();
        news.lost = error != ERROR_IO_INCOMPLETE && error != ERROR_IO_PENDING;
        return news;
    }

    bool Promised() const override { return false; }

private:
    HANDLE folder_;
    OVERLAPPED pending_{};
    std::wstring name_;
    // The records are DWORD-aligned; 64 kB is the most a read of a folder
    // over the network may take.
    alignas(DWORD) unsigned char records_[64 * 1024];
};

}  // namespace

// A file replaced by a rename has a creation time of its own, which stands
// in for the inode; a write in place moves the time of writing.
FileLook LookAtFile(const std::string& path) {
    FileLook look;
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &info)) {
        look.exists = true;
        look.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                           info.nFileSizeLow);
        look.modifiedNs = Nanoseconds(info.ftLastWriteTime);
        look.changedNs = Nanoseconds(info.ftCreationTime);
    }
    return look;
}

std::unique_ptr<FolderNotices> StartFolderNotices(const std::string& path) {
    std::wstring folder;
    std::wstring name;
    Split(WidePath(path), &folder, &name);
    // A folder opens only with backup semantics; sharing everything lets
    // others rename and delete in it, and the file itself, as before.
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    auto changes = std::make_unique<FolderChanges>(handle, std::move(name));
    if (!changes->StartRead()) {
        return nullptr;
    }
    return changes;
}
