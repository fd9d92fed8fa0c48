#include "tests/support/ApiTrace.h"

#include <cstdio>
#include <regex>

std::vector<Call> Dump(const std::string& trace) {
    std::vector<Call> calls;
    const std::string command = std::string(APITRACE) + " dump --color=never " + trace + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return calls;
    }
    // A call's line: its number, its name and its arguments. Shader sources
    // continue over further lines, which start otherwise.
    static const std::regex line("^[0-9]+ (gl[A-Za-z0-9_]*)\\((.*)");
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::cmatch m;
        if (std::regex_search(buffer, m, line)) {
            calls.push_back({m[1].str(), m[2].str()});
        }
    }
    pclose(pipe);
    return calls;
}
