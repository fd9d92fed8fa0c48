// A new empty folder under the system's temporary one, for the files of one
// case, removed with everything in it at the end. Paths are UTF-8, as the
// program's own are.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempFolder {
public:
    explicit TempFolder(const std::string& stem);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Path() const { return utf8_; }
    // The path of a name in the folder.
    std::string Utf8(const std::string& name) const;
    // The names the folder holds.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
    std::string utf8_;
};
