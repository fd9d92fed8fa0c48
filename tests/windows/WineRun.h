// Running the Windows programs of build-windows/ (make windows) under Wine
// beside the Linux programs of this build tree, and comparing what both
// print and draw: the helpers the Wine program tests share.
//
// Wine's C runtime writes text mode: each line ends in CR LF, as on Windows.
// The texts are compared with their CRs taken out; nothing else is changed.
// Every run has a fresh working directory (OrvanelProcess); all of them share
// the build tree's one Wine prefix (tests/windows/wine-prefix.sh).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/Png.h"
#include "tests/support/OrvanelProcess.h"

constexpr double kStartSeconds = 60;  // a first Wine start on a loaded machine takes seconds
constexpr double kExitSeconds = 30;

std::string WindowsExecutable(const std::string& name);

// A Windows program run by Wine: the .exe is Wine's first argument.
RunOptions UnderWine(const std::string& exe, const std::vector<std::string>& args);
// Orvanel.exe copied into its working directory and run there, away from
// the shader file beside it in build-windows/; the directory has none.
RunOptions AloneUnderWine(const std::vector<std::string>& args);
// The same run with Wine's messages of the given channels on standard error.
RunOptions WithWineChannels(RunOptions options, const std::string& channels);
RunOptions OnLinux(const std::string& exe, const std::vector<std::string>& args);

std::string WithoutCr(std::string text);

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a program that prints and ends by itself.
Outcome RunToEnd(const RunOptions& options);
// Types Escape into the program's window until it ends, as a user would: a
// key typed before the window has the focus may be lost.
bool EndWithEscape(OrvanelProcess* process, int* status);
// Starts Orvanel, waits for its window and its key guide, and ends it with
// Escape.
Outcome RunUntilEscape(const RunOptions& options);
// The text from the line that starts with the marker on.
std::string From(const std::string& text, const std::string& marker);

// The middle half of a grab, both ways: the scene without the frame that
// Wine draws round the window, whose title bar changes with the focus.
std::vector<std::uint8_t> Middle(const Image& image);
// A grab once its middle has stood still for half a second: a paused
// program draws a few frames after each event and then none.
bool StandingPicture(OrvanelProcess* program, Image* picture);

// How far two pictures of the same state are apart.
struct Difference {
    int differing = 0;  // pixels with a channel off by more than kChannelSlack
    double meanAbs = 0;  // over all channels
};
constexpr int kChannelSlack = 16;
// Two pictures' pixels, three bytes each.
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The slack the regression pictures allow between machines
// (SnapshotRegressionTest): a channel may be off by kChannelSlack, 0.1 % of
// the pixels may be off by more, the mean stays below 0.5.
void ExpectTheSamePicture(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Runs a snapshot tool to its end; the PNG it wrote in its working directory.
bool Snapshot(const RunOptions& options, const std::string& out, RgbImage* image);
// The part of a grab that the program draws in (DrawingArea): on Linux the
// whole window, under Wine the scene without the frame round it.
bool Drawing(OrvanelProcess* program, const Image& grab, Image* drawing);
// Starts Orvanel, waits for its key guide, for its scene (SceneDrawn) and
// then for its picture to stand still (StandingPicture); *drawing is that
// picture's Drawing. A failure, with what it printed, gives nullptr.
std::unique_ptr<OrvanelProcess> StartStanding(const RunOptions& options, Image* drawing);
