// The snapshot tool as a user runs it for the lab: the panel asked for is
// in the picture, however few frames were asked for, and a run without
// --out says where its picture went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab/Png.h"
#include "lab/Panel.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/SnapshotRun.h"

namespace {

// The pixels of the sidebar and of the scene's part beside it that are not
// the clear colour's black.
void LitPixels(const RgbImage& image, int* sidebar, int* scene) {
    *sidebar = *scene = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const std::uint8_t* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
            const bool lit = p[0] + p[1] + p[2] > 30;
            (x < kPanelSidebar ? *sidebar : *scene) += lit ? 1 : 0;
        }
    }
}

}  // namespace

// The panel's window spans some 330 x 300 pixels of the sidebar, which the
// scene leaves black; the spheres light some 50 000 beside it.
TEST(SnapshotToolProgramTest, ThePanelIsInThePictureFromTheFirstFrame) {
    for (const char* frames : {"1", "2", "5"}) {
        RgbImage image;
        ASSERT_TRUE(RunSnapshot({"--panel", "--frames", frames, "--set", "paused=on"}, &image)) << frames;
        int sidebar = 0, scene = 0;
        LitPixels(image, &sidebar, &scene);
        EXPECT_GT(sidebar, 50000) << frames << " frames: no panel";
        EXPECT_GT(scene, 20000) << frames << " frames: no scene";
    }
}

TEST(SnapshotToolProgramTest, WithoutOutItSaysWhereItWrote) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    auto tool = OrvanelProcess::Start(options);
    ASSERT_TRUE(tool);
    int status = -1;
    ASSERT_TRUE(tool->WaitForExit(60, &status));
    EXPECT_EQ(0, status) << tool->Stderr();
    EXPECT_EQ("orvanel-snapshot: wrote snapshot.png in the working directory (--out names another)\n",
              tool->Stdout());
    RgbImage image;
    EXPECT_TRUE(ReadPng(tool->WorkDir() + "/snapshot.png", &image));
    // Where --out names the file, that is all the user asked to know.
    options.args = {"--out", "named.png"};
    tool = OrvanelProcess::Start(options);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->WaitForExit(60, &status));
    EXPECT_EQ(0, status) << tool->Stderr();
    EXPECT_EQ("", tool->Stdout());
    EXPECT_TRUE(ReadPng(tool->WorkDir() + "/named.png", &image));
}

// The tool prints a lesson's caption as the program does: what to look for
// in the picture it writes.
TEST(SnapshotToolProgramTest, ALessonsCaptionIsPrinted) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    options.args = {"--preset", "specular-alone", "--out", "shot.png"};
    auto tool = OrvanelProcess::Start(options);
    ASSERT_TRUE(tool);
    int status = -1;
    ASSERT_TRUE(tool->WaitForExit(60, &status));
    EXPECT_EQ(0, status) << tool->Stderr();
    EXPECT_EQ("Lesson specular-alone: The specular term alone: only the highlights, where the reflected light meets "
              "the eye. The ring's exponent, in the panel's Ring section, makes them narrower or wider.\n",
              tool->Stdout());
}
