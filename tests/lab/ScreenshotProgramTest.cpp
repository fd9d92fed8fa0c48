// F12 in the real program: the PNG it writes is the frame as the window
// shows it, a name already taken gets a number, and a working directory that
// cannot be written to costs one line on standard error and nothing else,
// a line the panel shows as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "lab/Png.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/SavedPicture.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/StartPaused.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 30.0;

// Grabs the window until two grabs in a row agree: a picture that stands still.
bool GrabStill(OrvanelProcess* program, Image* shown) {
    Image last;
    return program->Grab(&last) && program->GrabWhen(
                                       [&](const Image& i) {
                                           const bool still = i.rgb == last.rgb;
                                           last = i;
                                           return still;
                                       },
                                       kTimeout, shown);
}

}  // namespace

// With the panel shown, the picture is the scene beside it, the panel's
// sidebar left out.
TEST(ScreenshotProgramTest, F12SavesTheFrameTheWindowShows) {
    struct Case {
        std::vector<std::string> args;
        int left;  // where the scene begins in the window
    };
    for (const Case& c : {Case{{}, 0}, Case{{"--panel"}, kPanelSidebar}}) {
        SCOPED_TRACE(c.left == 0 ? "without the panel" : "with the panel");
        auto program = StartPaused(c.args);
        ASSERT_NE(program, nullptr);
        // Paused: two grabs in a row agree, and so will the saved frame (the
        // panel may still be laying itself out, but the picture saved is the
        // scene's alone, which stands still from the first frame).
        Image shown;
        ASSERT_TRUE(GrabStill(program.get(), &shown));
        ASSERT_TRUE(program->SendKey("F12"));
        const std::string name = WaitForSaved(program.get(), kTimeout);
        ASSERT_FALSE(name.empty()) << program->Stdout();
        EXPECT_EQ(name.size(), std::string("orvanel-20261222-093000.png").size()) << name;

        RgbImage saved;
        ASSERT_TRUE(ReadPng(program->WorkDir() + "/" + name, &saved));
        ASSERT_EQ(shown.width - c.left, saved.width);
        ASSERT_EQ(shown.height, saved.height);
        bool same = true;
        for (int y = 0; y < saved.height && same; y++) {
            same = std::memcmp(shown.At(c.left, y), &saved.rgb[static_cast<std::size_t>(3 * y * saved.width)],
                               static_cast<std::size_t>(3 * saved.width)) == 0;
        }
        EXPECT_TRUE(same) << "the PNG is not the picture in the window";
        EXPECT_EQ("", program->Stderr());

        EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    }
}

TEST(ScreenshotProgramTest, ATakenNameGetsANumberAndIsLeftAlone) {
    auto program = StartPaused();
    ASSERT_NE(program, nullptr);
    // Every name of the next minute is taken already.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> taken;
    for (int s = -1; s < 60; s++) {
        const std::string name = "orvanel-" + SavedNameStamp(now + s) + ".png";
        std::ofstream(program->WorkDir() + "/" + name) << "mine";
        taken.insert(name);
    }
    ASSERT_TRUE(program->SendKey("F12"));
    const std::string name = WaitForSaved(program.get(), kTimeout);
    ASSERT_FALSE(name.empty()) << program->Stdout();
    const std::string first = name.substr(0, name.size() - 6) + ".png";  // without "-2"
    EXPECT_EQ("-2.png", name.substr(name.size() - 6)) << name;
    EXPECT_EQ(1u, taken.count(first)) << name;
    std::ifstream kept(program->WorkDir() + "/" + first);
    std::string content;
    kept >> content;
    EXPECT_EQ("mine", content) << first << " was overwritten";
    RgbImage saved;
    EXPECT_TRUE(ReadPng(program->WorkDir() + "/" + name, &saved));
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
}

TEST(ScreenshotProgramTest, AnUnwritableFolderCostsOneLineAndTheProgramGoesOn) {
    auto program = StartPaused();
    ASSERT_NE(program, nullptr);
    // As root nothing is unwritable by its mode; a folder that is gone is.
    std::error_code ec;
    std::filesystem::remove_all(program->WorkDir(), ec);
    ASSERT_FALSE(ec);
    ASSERT_TRUE(program->SendKey("F12"));
    const std::string prefix = "Orvanel: cannot write ";
    const std::string reason = ": No such file or directory.\n";
    // The folder's going also takes the shader file away, which the watch
    // reports as a failed reload of its own once the file has been quiet
    // for a while: only the picture's line is this test's.
    std::string err;
    EXPECT_TRUE(WaitUntil([&] { err = program->Stderr(); return err.find(prefix) != std::string::npos; }, kTimeout));
    const std::size_t start = err.find(prefix);
    const std::string line = err.substr(start, err.find('\n', start) + 1 - start);
    size_t end = 0;
    EXPECT_TRUE(IsPictureName(line, prefix.size(), &end) && line.compare(end, std::string::npos, reason) == 0 &&
                line.find("-2.png") == std::string::npos)
        << err;
    // Still answering: W changes the picture, and Escape ends it as always.
    Image before, after;
    ASSERT_TRUE(program->Grab(&before));
    ASSERT_TRUE(program->SendKey("w"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb != before.rgb; }, kTimeout, &after));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    err = program->Stderr();
    EXPECT_EQ(start, err.rfind(prefix)) << "more than the one line:\n" << err;
    EXPECT_EQ(std::string::npos, program->Stdout().find("Saved"));
}

namespace {

// The pixels of the panel's sidebar drawn in the red of what went wrong
// (antialiased text on the panel's dark ground is a darker red).
int RedInPanel(const Image& i) {
    int count = 0;
    for (int y = 0; y < i.height; y++) {
        for (int x = 0; x < kPanelSidebar && x < i.width; x++) {
            const std::uint8_t* p = i.At(x, y);
            count += p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
        }
    }
    return count;
}

}  // namespace

// A picture that cannot be written is said in the panel too, not only on
// standard error: its line appears there, in red, and the scene is as it was.
TEST(ScreenshotProgramTest, AFailedSaveShowsInThePanel) {
    // The shader file from the source tree, so that the working folder's
    // going takes no shader file with it (whose watch would turn the panel's
    // shader line red as well).
    auto program = StartPaused({"--panel", "--shader", ProgramShaderFile()}, nullptr, ShaderFile::kNone);
    ASSERT_NE(program, nullptr);
    Image drawn, before;
    ASSERT_TRUE(program->GrabWhen(SceneDrawnBesidePanel, kTimeout, &drawn));
    ASSERT_TRUE(GrabStill(program.get(), &before));
    const int redBefore = RedInPanel(before);
    std::error_code ec;
    std::filesystem::remove_all(program->WorkDir(), ec);
    ASSERT_FALSE(ec);
    ASSERT_TRUE(program->SendKey("F12"));
    EXPECT_TRUE(WaitUntil([&] { return program->Stderr().find("Orvanel: cannot write ") != std::string::npos; },
                          kTimeout))
        << program->Stderr();
    Image after;
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return RedInPanel(i) > redBefore + 40; }, kTimeout, &after))
        << "no red line in the panel: " << RedInPanel(after) << " red pixels, " << redBefore << " before";
    bool sceneSame = true;
    for (int y = 0; y < after.height && sceneSame; y++) {
        sceneSame = std::memcmp(after.At(kPanelSidebar, y), before.At(kPanelSidebar, y),
                                static_cast<std::size_t>(3 * (after.width - kPanelSidebar))) == 0;
    }
    EXPECT_TRUE(sceneSame) << "the scene beside the panel changed";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}
