/*
 * Runs the program under the tracing wrapper and turns a finished trace back into a list of calls.
 * StartTraced hands over a program that already shows its scene; Dump reads a trace through a pipe
 * from the apitrace tool.
 */
#include "tests/support/ApiTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "tests/support/SceneDrawn.h"

std::vector<Call> Dump(const std::string& trace) {
    std::vector<Call> calls;
    const std::string command = std::string(APITRACE) + " dump --color=never " + trace + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // No pipe gives the same empty list as a trace without calls.
        return calls;
    }
    // A call's line: its number, its name and its arguments. Shader sources
    // continue over further lines, which start otherwise.
    static const std::regex line("^[0-9]+ (gl[A-Za-z0-9_]*)\\((.*)");
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::cmatch m;
        // The matches point into the buffer, so they are copied out before the next read
        // overwrites it.
        if (std::regex_search(buffer, m, line)) {
            calls.push_back({m[1].str(), m[2].str()});
        }
    }
    pclose(pipe);
    return calls;
}

std::unique_ptr<OrvanelProcess> StartTraced(const std::vector<std::string>& args, double timeoutSeconds) {
    RunOptions options;
    options.args = args;
    options.env = {{"LD_PRELOAD", GLXTRACE}, {"TRACE_FILE", ""}};
    auto program = OrvanelProcess::Start(options);
    Image image;
    // The order matters: a null program is never asked for its window.
    if (program == nullptr || !program->WaitForWindow(timeoutSeconds) ||
        !program->GrabWhen(SceneDrawn, timeoutSeconds, &image)) {
        ADD_FAILURE() << "the traced program showed no scene; it wrote:\n"
                      << (program ? program->Stdout() + program->Stderr() : "");
        return nullptr;
    }
    return program;
}
