#include <windows.h>

#include <string>

#include "tests/support/PipesAndDevices.h"

// A pipe's client end and the NUL device open as files do; a read of the
// pipe would wait for its server, and NUL reads as empty.
std::vector<PipeOrDevice> MakePipesAndDevices(const std::string& /*folder*/) {
    std::vector<PipeOrDevice> made;
    const std::string pipe = "\\\\.\\pipe\\orvanel-shader-" + std::to_string(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    if (server != INVALID_HANDLE_VALUE) {
        made.push_back({pipe, "a named pipe"});
    }
    made.push_back({"\\\\.\\NUL", "a character device"});
    return made;
}
