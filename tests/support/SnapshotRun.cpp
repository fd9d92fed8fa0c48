#include "tests/support/SnapshotRun.h"

#include "tests/support/OrvanelProcess.h"

bool RunSnapshot(const std::vector<std::string>& args, RgbImage* image) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    options.args = args;
    options.args.insert(options.args.end(), {"--out", "shot.png"});
    auto tool = OrvanelProcess::Start(options);
    int status = -1;
    return tool && tool->WaitForExit(60, &status) && status == 0 &&
           ReadPng(tool->WorkDir() + "/shot.png", image);
}
