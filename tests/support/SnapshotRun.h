// The snapshot tool run as a user runs it, in a fresh working directory
// with the program's shader file: the picture it wrote, read back.
#pragma once

#include <string>
#include <vector>

#include "lab/Png.h"

// Runs orvanel-snapshot with the arguments and --out shot.png; true when
// it ended with 0 and its PNG reads back into *image.
bool RunSnapshot(const std::vector<std::string>& args, RgbImage* image);
// The same, with what it wrote on standard output and standard error.
struct SnapshotText {
    std::string out;
    std::string err;
};
bool RunSnapshot(const std::vector<std::string>& args, RgbImage* image, SnapshotText* text);
