#include "platform/RegularFile.h"

#include <windows.h>

#include <cerrno>

#include <fcntl.h>
#include <io.h>

#include "platform/FileKinds.h"
#include "platform/WidePath.h"

namespace {

// What an open handle names, or null for a regular file.
const char* KindOfHandle(HANDLE handle) {
    switch (GetFileType(handle)) {
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION info;
            if (!GetFileInformationByHandle(handle, &info)) {
                return kKindUnknown;
            }
            return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kKindDirectory : nullptr;
        }
        case FILE_TYPE_PIPE:
            return "a named pipe";
        case FILE_TYPE_CHAR:
            return kKindCharacterDevice;
        default:
            return kKindUnknown;
    }
}

// The C runtime's errno for why CreateFileW failed, as _wfopen would set
// it, so that a caller words the reason alike on every system.
int ErrnoOfWindowsError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
            return ENOMEM;
        default:
            return EINVAL;
    }
}

}  // namespace

OpenedFile OpenIfRegular(const std::string& path) {
    OpenedFile opened;
    // Backup semantics let a folder open too, so that it is named as one; an
    // editor may write or replace the file while it is open here.
    const HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOfWindowsError(GetLastError());
        return opened;
    }
    opened.notRegular = KindOfHandle(handle);
    LARGE_INTEGER size;
    if (opened.notRegular != nullptr || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return opened;
    }
    // The C runtime takes the handle over: closing the FILE closes it.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return opened;
    }
    opened.file = _fdopen(fd, "rb");
    if (opened.file == nullptr) {
        _close(fd);
        return opened;
    }
    opened.size = static_cast<unsigned long long>(size.QuadPart);
    return opened;
}
