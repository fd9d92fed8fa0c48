/*
 * Saves output under a time-stamped name by claiming the file first, then handing the open stream
 * to the caller's writer and closing it. A failure to create, write or close goes through one
 * helper, which reports the reason and returns the same line for the caller. A file that was
 * created but not completed is removed.
 */
#include "lab/NewFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "messages/Messages.h"
#include "platform/Files.h"
#include "platform/LocalClock.h"

namespace {

std::string TimeStamp() {
    const std::tm local = LocalTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string Failed(const std::string& name, int error) {
    const std::string line = "Orvanel: cannot write " + name + ": " + std::strerror(error) + ".";
    ReportMessage(line + "\n");
    return line;
}

}  // namespace

std::string SaveNewFile(const std::string& stem, const std::string& extension,
                        const std::function<bool(std::FILE*)>& write, std::string* said) {
    std::string ignored;
    said = said != nullptr ? said : &ignored;
    const std::string stamp = stem + "-" + TimeStamp();
    // The name is claimed by creating the file, so that no existing file is
    // ever overwritten, even one made between a look and the write.
    std::string name;
    std::FILE* file = nullptr;
    int error = EEXIST;
    // Only a taken name is tried again, ending in -2 up to -1000 on the same stamp; another error
    // stops at once.
    for (int n = 1; file == nullptr && error == EEXIST && n <= 1000; n++) {
        name = stamp + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        file = CreateNewFile(name, &error);
    }
    if (file == nullptr) {
        *said = Failed(name, error);
        return "";
    }
    errno = 0;
    const bool written = write(file);
    // Kept before fclose can change errno; if the writer set none, fclose's errno is used, then
    // EIO.
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        *said = Failed(name, writeError != 0 ? writeError : errno != 0 ? errno : EIO);
        RemoveFile(name);
        return "";
    }
    *said = "Saved " + name;
    ReportNote(*said + "\n");
    return name;
}
