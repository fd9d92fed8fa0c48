/*
 * Starts the program paused and hands it over once its window is up and, with the program's own
 * shader file, its scene is drawn. A failed step adds a test failure with what the program printed
 * and returns null, which ends the program.
 */
#include "tests/support/StartPaused.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// Generous: the first frame compiles four shaders on a software driver,
// perhaps on a loaded machine.
const double kTimeout = 30.0;

// Allows a second for the program to end, so that a crash is reported with its status and complete
// output.
std::string WhatItPrinted(OrvanelProcess* program) {
    int status = -1;
    const bool ended = program->WaitForExit(1, &status);
    return "the program " + (ended ? "ended with status " + std::to_string(status) : std::string("runs")) +
           "; its standard output:\n" + program->Stdout() + "standard error:\n" + program->Stderr();
}

}  // namespace

std::unique_ptr<OrvanelProcess> StartPaused(const std::vector<std::string>& args, Image* scene, ShaderFile file,
                                            bool (*drawn)(const Image&)) {
    RunOptions options;
    options.args = {"--set", "paused=on"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.shaderFile = file;
    auto program = OrvanelProcess::Start(options);
    if (!program) {
        ADD_FAILURE() << "the program could not be started";
        return nullptr;
    }
    if (!program->WaitForWindow(kTimeout)) {
        ADD_FAILURE() << "no window; " << WhatItPrinted(program.get());
        return nullptr;
    }
    // The panel moves the scene right, so the default check would look at the wrong pixel. A check
    // of the test's own is kept.
    if (drawn == SceneDrawn && std::find(args.begin(), args.end(), "--panel") != args.end()) {
        drawn = SceneDrawnBesidePanel;
    }
    Image shown;
    // With another shader file or none no picture is awaited, and *scene receives an empty image.
    if (file == ShaderFile::kProgramCopy && !program->GrabWhen(drawn, kTimeout, &shown)) {
        ADD_FAILURE() << "the scene did not appear; " << WhatItPrinted(program.get());
        return nullptr;
    }
    if (scene != nullptr) {
        *scene = shown;
    }
    return program;
}

// True once the picture has stayed the same for kQuiet seconds. Each difference restarts the
// clock: a last change seen at 0.2 s means success from 0.7 s on.
bool SettledPicture(OrvanelProcess* program, Image* image, double timeoutSeconds) {
    const double kQuiet = 0.5;
    Image last;
    auto since = std::chrono::steady_clock::now();
    // The first grab gives the picture to compare with.
    return program->Grab(&last) && program->GrabWhen(
                                       [&](const Image& i) {
                                           const auto now = std::chrono::steady_clock::now();
                                           if (i.rgb != last.rgb) {
                                               last = i;
                                               since = now;
                                           }
                                           return std::chrono::duration<double>(now - since).count() >= kQuiet;
                                       },
                                       timeoutSeconds, image);
}
