#include "tests/support/TempFolder.h"

#include <atomic>
#include <fstream>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

long ProcessId() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// The folders this process has made so far: a name it made is never made
// again, not even once its folder is gone.
std::atomic<long> made{0};

}  // namespace

// The name holds the process's id: no other process running now makes it, so
// a folder that a case takes away early (as a gone folder to write into)
// cannot be made again by a suite beside this one, whose folder the first
// one's end would then remove. A name that is taken (a folder left by an
// ended process of the same id) is passed over.
TempFolder::TempFolder(const std::string& stem) {
    const fs::path base = fs::temp_directory_path();
    const std::string prefix = stem + "-" + std::to_string(ProcessId()) + "-";
    for (int tries = 0; path_.empty() && tries < 100000; tries++) {
        const fs::path candidate = base / (prefix + std::to_string(made++));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            utf8_ = candidate.u8string();
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempFolder::Utf8(const std::string& name) const { return (path_ / fs::u8path(name)).u8string(); }

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().u8string());
    }
    return names;
}

bool MakeHollowFile(const std::string& path, std::uintmax_t size) {
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    file.seekp(static_cast<std::streamoff>(size - 1));
    file.put('\0');
    file.close();
    return !file.fail() && std::filesystem::file_size(std::filesystem::u8path(path)) == size;
}
