// Paths that name something other than a regular file, of the kinds the
// system has, for the shader loader to refuse before it reads: each with
// the words its message uses for the kind.
#pragma once

#include <string>
#include <vector>

struct PipeOrDevice {
    std::string path;
    std::string kind;  // "a named pipe (FIFO)", "a character device", ...
};

// Makes them in the folder, or names them where the system keeps them. A
// named pipe stays open until the suite ends.
std::vector<PipeOrDevice> MakePipesAndDevices(const std::string& folder);
