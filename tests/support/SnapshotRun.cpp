/*
 * Runs the snapshot tool to its end and reads the PNG while the process object, and with it the
 * temporary folder, still exists.
 */
#include "tests/support/SnapshotRun.h"

#include "tests/support/OrvanelProcess.h"

bool RunSnapshot(const std::vector<std::string>& args, RgbImage* image) {
    SnapshotText text;
    return RunSnapshot(args, image, &text);
}

bool RunSnapshot(const std::vector<std::string>& args, RgbImage* image, SnapshotText* text) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    options.args = args;
    options.args.insert(options.args.end(), {"--out", "shot.png"});
    auto tool = OrvanelProcess::Start(options);
    int status = -1;
    const bool ended = tool && tool->WaitForExit(60, &status);
    if (tool) {
        text->out = tool->Stdout();
        text->err = tool->Stderr();
    }
    // ended is false for a null tool, so WorkDir is not reached through a null pointer.
    return ended && status == 0 && ReadPng(tool->WorkDir() + "/shot.png", image);
}
