// F12 in the real program: the PNG it writes is the frame as the window
// shows it, a name already taken gets a number, and a working directory that
// cannot be written to costs one line on standard error and nothing else.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "OrvanelProcess.h"
#include "Png.h"
#include "Wait.h"

namespace {

const double kTimeout = 30.0;

bool SceneDrawn(const Image& i) { return i.width > 0 && i.At(i.width / 2 + 136, i.height / 2)[0] > 60; }

std::string Stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The program, drawn and paused, so that every frame is the same.
std::unique_ptr<OrvanelProcess> StartPaused() {
    auto program = OrvanelProcess::Start();
    Image image;
    if (!program || !program->WaitForWindow(kTimeout) || !program->GrabWhen(SceneDrawn, kTimeout, &image) ||
        !program->SendKey("r")) {
        return nullptr;
    }
    return program;
}

// What follows "Saved " on standard output, once it is there.
std::string WaitForSaved(OrvanelProcess* program) {
    static const std::regex saved("Saved (orvanel-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.png)\n");
    std::smatch m;
    std::string out;
    WaitUntil([&] { out = program->Stdout(); return std::regex_search(out, m, saved); }, kTimeout);
    return m.empty() ? "" : m[1].str();
}

}  // namespace

TEST(ScreenshotProgramTest, F12SavesTheFrameTheWindowShows) {
    auto program = StartPaused();
    ASSERT_NE(program, nullptr);
    // Paused: two grabs a moment apart agree, and so will the saved frame.
    Image before, shown;
    ASSERT_TRUE(program->Grab(&before));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb == before.rgb; }, kTimeout, &shown));
    ASSERT_TRUE(program->SendKey("F12"));
    const std::string name = WaitForSaved(program.get());
    ASSERT_FALSE(name.empty()) << program->Stdout();
    EXPECT_EQ(name.size(), std::string("orvanel-20261222-093000.png").size()) << name;

    RgbImage saved;
    ASSERT_TRUE(ReadPng(program->WorkDir() + "/" + name, &saved));
    EXPECT_EQ(shown.width, saved.width);
    EXPECT_EQ(shown.height, saved.height);
    EXPECT_TRUE(shown.rgb == saved.rgb) << "the PNG is not the picture in the window";
    EXPECT_EQ("", program->Stderr());

    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}

TEST(ScreenshotProgramTest, ATakenNameGetsANumberAndIsLeftAlone) {
    auto program = StartPaused();
    ASSERT_NE(program, nullptr);
    // Every name of the next minute is taken already.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> taken;
    for (int s = -1; s < 60; s++) {
        const std::string name = "orvanel-" + Stamp(now + s) + ".png";
        std::ofstream(program->WorkDir() + "/" + name) << "mine";
        taken.insert(name);
    }
    ASSERT_TRUE(program->SendKey("F12"));
    const std::string name = WaitForSaved(program.get());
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
    static const std::regex line("Orvanel: cannot write orvanel-[0-9]{8}-[0-9]{6}\\.png: No such file or directory\\.\n");
    std::string err;
    EXPECT_TRUE(WaitUntil([&] { err = program->Stderr(); return !err.empty(); }, kTimeout));
    EXPECT_TRUE(std::regex_match(err, line)) << err;
    // Still answering: W changes the picture, and Escape ends it as always.
    Image before, after;
    ASSERT_TRUE(program->Grab(&before));
    ASSERT_TRUE(program->SendKey("w"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb != before.rgb; }, kTimeout, &after));
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(err, program->Stderr()) << "more than the one line";
    EXPECT_EQ(std::string::npos, program->Stdout().find("Saved"));
}
