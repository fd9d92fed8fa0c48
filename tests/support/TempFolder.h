// A new empty folder under the system's temporary one, for the files of one
// case, removed with everything in it at the end. Paths are UTF-8, as the
// program's own are.
#pragma once

#include <cstdint>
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

// A file of `size` bytes that costs no disk: one byte written at its end,
// the rest a hole. Not resize_file: MinGW's ftruncate64 first looks for
// the file's volume among the system's volumes and asks for its free
// space, and fails with EFBIG ("File too large") when that goes wrong,
// which under Wine on a busy machine it once did.
bool MakeHollowFile(const std::string& path, std::uintmax_t size);
