// What the Windows programs draw under Wine, held against the Linux
// programs: keys and a broken edit change the picture as on Linux, the same
// state gives the same picture in both snapshot tools and both programs'
// windows, and F12 saves the picture the window shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "lab/Png.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/SavedPicture.h"
#include "tests/support/Wait.h"
#include "tests/windows/WineRun.h"

// The paused program under Wine: P and W each change the picture and, typed
// again, give back the first one pixel for pixel; a broken edit of the
// shader file keeps the picture with the compiler's log and the line that
// says so, and the fixed file draws the first picture again.
TEST(WineProgramTest, KeysAndABrokenEditChangeThePictureAsOnLinux) {
    auto program = OrvanelProcess::Start(UnderWine(WindowsExecutable("Orvanel.exe"), {"--set", "paused=on"}));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartSeconds));
    ASSERT_TRUE(program->WaitForStdout("Press 'R' key", kStartSeconds));
    Image standing;
    ASSERT_TRUE(StandingPicture(program.get(), &standing));
    const std::vector<std::uint8_t> first = Middle(standing);
    for (const char* key : {"p", "w"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(program->SendKey(key));
        Image image;
        EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return Middle(i) != first; }, kExitSeconds, &image));
        ASSERT_TRUE(program->SendKey(key));
        EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return Middle(i) == first; }, kExitSeconds, &image));
    }
    const std::string file = program->WorkDir() + "/DurEdodu.glsl";
    const std::string good = ProgramFile();
    // The Gouraud program's fragment colour made a syntax error.
    const std::string lit = "fragColor = applyTextureMap(vec4(litColor, 1.0));";
    std::string broken = good;
    ASSERT_NE(broken.find(lit), std::string::npos);
    broken.replace(broken.find(lit), lit.size(), "fragColor = vec4(1.0)\n}\nvoid broken() {");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
    const auto stderrHas = [&](const char* text) { return program->Stderr().find(text) != std::string::npos; };
    EXPECT_TRUE(WaitUntil([&] { return stderrHas("still drawing with the shaders loaded before"); }, kExitSeconds))
        << program->Stderr();
    EXPECT_TRUE(stderrHas("Shader compilation failed!")) << program->Stderr();
    ASSERT_TRUE(StandingPicture(program.get(), &standing));
    EXPECT_TRUE(Middle(standing) == first) << "a broken edit keeps the picture";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    EXPECT_TRUE(program->WaitForStdout("Shaders reloaded from DurEdodu.glsl.", kExitSeconds)) << program->Stdout();
    Image image;
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return Middle(i) == first; }, kExitSeconds, &image));
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
}

// The same state drawn by both snapshot tools. Both reach the same Mesa
// llvmpipe (Wine's opengl32 hands the calls to the host's driver), which
// draws one picture bit for bit on one machine: measured here, every pixel
// matched in every state. The slack is the regression pictures'
// (ExpectTheSamePicture). A lighting term, the mesh, the shading model, the
// panel or a lost frame each move thousands of pixels. The file name is not
// ASCII, which the Windows tool gets through its wide command line and
// writes with a wide path.
TEST(WineProgramTest, SnapshotsMatchTheLinuxOnes) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"paused", {"--set", "paused=on"}},
        {"gouraud-wireframe", {"--set", "paused=on", "--keys", "1:P,1:W"}},
        {"panel", {"--set", "paused=on", "--panel"}},
        {"running", {"--frames", "30"}},
    };
    const std::string out = "bild-\xc3\xa4.png";  // "bild-ä.png"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--size", "400x300", "--out", out});
        RgbImage onWine, onLinux;
        ASSERT_TRUE(Snapshot(UnderWine(WindowsExecutable("orvanel-snapshot.exe"), args), out, &onWine));
        ASSERT_TRUE(Snapshot(OnLinux(SnapshotExecutable(), args), out, &onLinux));
        ASSERT_EQ(onWine.width, 400);
        ASSERT_EQ(onWine.height, 300);
        ASSERT_EQ(onLinux.width, onWine.width);
        ASSERT_EQ(onLinux.height, onWine.height);
        ExpectTheSamePicture(onWine.rgb, onLinux.rgb);
    }
}

// Started paused with settings on its command line, Orvanel.exe shows the
// picture the Linux program shows with them, both grabbed from their
// windows the same way. Both draw with the same Mesa llvmpipe, which here
// drew them alike to the bit, run after run; the slack is still the
// regression pictures' (ExpectTheSamePicture), as for the snapshot tools,
// since a driver is free to round an edge pixel otherwise from one context
// to another. Each setting here lost on the way (the wide command line,
// --set's parsing) moves far more than the 480 pixels it allows: measured,
// leaving out lights=3 moved 28 818 pixels by more than 16, shading=phong
// 9 836, angle=2 36 022 and ring.exponent=10 13 760. (A mesh setting would
// not do: with Phong shading the spheres' resolution moves few pixels,
// 402 for mesh.slices=32, within the slack.)
TEST(WineProgramTest, SettingsGiveTheLinuxProgramsPicture) {
    const std::vector<std::string> args = {"--set", "paused=on", "--set", "lights=3", "--set", "shading=phong",
                                           "--set", "angle=2",   "--set", "ring.exponent=10"};
    Image onWine, onLinux;
    const struct {
        RunOptions options;
        Image* drawing;
    } runs[] = {
        {UnderWine(WindowsExecutable("Orvanel.exe"), args), &onWine},
        {OnLinux(OrvanelExecutable(), args), &onLinux},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.options.executable);
        auto program = StartStanding(run.options, run.drawing);
        ASSERT_NE(program, nullptr);
        int status = -1;
        ASSERT_TRUE(EndWithEscape(program.get(), &status));
        EXPECT_EQ(status, 0);
    }
    ASSERT_EQ(onWine.width, onLinux.width);
    ASSERT_EQ(onWine.height, onLinux.height);
    ExpectTheSamePicture(onWine.rgb, onLinux.rgb);
}

// F12 in Orvanel.exe: the line "Saved NAME" ends in CR LF, as Windows' C
// runtime writes it, and the PNG of that name in its working directory is
// the picture its window shows, pixel for pixel: the paused picture stands
// still, and both are the same frame of the same driver, read back from the
// back buffer and shown, with nothing in between that could round.
TEST(WineProgramTest, F12SavesThePictureTheWindowShows) {
    Image shown;
    auto program = StartStanding(UnderWine(WindowsExecutable("Orvanel.exe"), {"--set", "paused=on"}), &shown);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->SendKey("F12"));
    const std::string name = WaitForSaved(program.get(), kExitSeconds, "\r\n");
    ASSERT_FALSE(name.empty()) << program->Stdout();
    RgbImage saved;
    ASSERT_TRUE(ReadPng(program->WorkDir() + "/" + name, &saved));
    EXPECT_EQ(saved.width, shown.width);
    EXPECT_EQ(saved.height, shown.height);
    EXPECT_TRUE(saved.rgb == shown.rgb) << "the PNG is not the picture in the window; "
                                        << Compare(saved.rgb, shown.rgb).differing << " pixels off by more than "
                                        << kChannelSlack;
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WithoutCr(program->Stderr()), "");
}
