#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/PipesAndDevices.h"

// A named pipe without a writer would block the program in its first read,
// /dev/zero would fill its memory without end.
std::vector<PipeOrDevice> MakePipesAndDevices(const std::string& folder) {
    std::vector<PipeOrDevice> made;
    const std::string fifo = folder + "/fifo.glsl";
    if (mkfifo(fifo.c_str(), 0600) == 0) {
        made.push_back({fifo, "a named pipe (FIFO)"});
    }
    const std::string zero = folder + "/zero.glsl";
    if (symlink("/dev/zero", zero.c_str()) == 0) {
        made.push_back({zero, "a character device"});
    }
    return made;
}
