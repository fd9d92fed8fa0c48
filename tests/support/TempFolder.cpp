#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

// create_directory is false for a name that is taken, by another case or
// another suite running beside this one: the next number is tried.
TempFolder::TempFolder(const std::string& stem) {
    const fs::path base = fs::temp_directory_path();
    for (int n = 0; path_.empty() && n < 100000; n++) {
        const fs::path candidate = base / (stem + "-" + std::to_string(n));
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
