// The page's start against the real driver: with startWithSelectedProgram
// the scene builds only the program useGouraud selects, and the other waits
// until BuildWaitingProgram or the first switch to it builds it, once, with
// the projection; either way the other program then draws the picture it
// draws when both were built at the start. A teardown or a reload leaves
// nothing waiting.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/Shell.h"
#include "gl/GlErrors.h"
#include "scene/Scene.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/GlewHook.h"
#include "tests/support/OrvanelProcess.h"

namespace {

int madePrograms = 0;
GLuint GLAPIENTRY CountCreateProgram() {
    madePrograms++;
    return GlewHook<glCreateProgram>::Real()();
}

}  // namespace

class SceneStartGLTest : public GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        theScene.shaderFile = ProgramShaderFile();
        SetFixedGlState();
        madePrograms = 0;
    }
    void TearDown() override {
        TeardownScene();
        SetStartValues(theScene);
        theProgramStart.startWithSelectedProgram = false;
    }

    // The scene started as the page starts it (or as the desktop does),
    // paused, with the programs it made counted.
    static void Start(bool selectedOnly) {
        theProgramStart.startWithSelectedProgram = selectedOnly;
        GlewHook<glCreateProgram> count(CountCreateProgram);
        StartScene(window_);
        theScene.runAnimation = false;
    }

    // The paused scene's frame with the Phong program, switched to as the
    // P key does, and its pixels.
    static std::vector<std::uint8_t> PhongFrame() {
        theScene.useGouraud = false;
        UseSelectedProgram();
        RenderScene();
        EXPECT_FALSE(CheckGlErrors()) << "the frame made OpenGL errors";
        return LitFramePixels();
    }

    // The Phong frame of a scene that built both programs at its start.
    static std::vector<std::uint8_t> PhongFrameOfBoth() {
        Start(false);
        std::vector<std::uint8_t> frame = PhongFrame();
        TeardownScene();
        SetStartValues(theScene);
        madePrograms = 0;
        return frame;
    }
};

TEST_F(SceneStartGLTest, TheDesktopStartBuildsBothPrograms) {
    Start(false);
    EXPECT_EQ(2, madePrograms);
    EXPECT_NE(0u, theScene.programGouraud);
    EXPECT_NE(0u, theScene.programPhong);
    EXPECT_FALSE(theProgramStart.otherProgramWaits);
}

TEST_F(SceneStartGLTest, ThePageStartBuildsTheSelectedProgramAndTheOtherOnceAfter) {
    const std::vector<std::uint8_t> both = PhongFrameOfBoth();
    Start(true);
    EXPECT_EQ(1, madePrograms);
    EXPECT_NE(0u, theScene.programGouraud);
    EXPECT_EQ(theScene.programGouraud, theScene.currentProgram);
    EXPECT_EQ(0u, theScene.programPhong);
    EXPECT_TRUE(theProgramStart.otherProgramWaits);

    GlewHook<glCreateProgram> count(CountCreateProgram);
    BuildWaitingProgram();
    EXPECT_EQ(2, madePrograms);
    EXPECT_NE(0u, theScene.programPhong);
    EXPECT_FALSE(theProgramStart.otherProgramWaits);
    BuildWaitingProgram();
    EXPECT_EQ(2, madePrograms) << "a second call built it again";
    // Its projection came with it: the picture is the one of a scene that
    // built both at its start.
    EXPECT_TRUE(PhongFrame() == both);
    EXPECT_EQ(2, madePrograms);
}

TEST_F(SceneStartGLTest, ASwitchToTheWaitingProgramBuildsItThen) {
    const std::vector<std::uint8_t> both = PhongFrameOfBoth();
    Start(true);
    GlewHook<glCreateProgram> count(CountCreateProgram);
    EXPECT_TRUE(PhongFrame() == both);
    EXPECT_EQ(2, madePrograms);
    EXPECT_EQ(theScene.programPhong, theScene.currentProgram);
    EXPECT_FALSE(theProgramStart.otherProgramWaits);
    BuildWaitingProgram();
    EXPECT_EQ(2, madePrograms);
}

TEST_F(SceneStartGLTest, ATeardownLeavesNothingWaiting) {
    Start(true);
    TeardownScene();
    EXPECT_FALSE(theProgramStart.otherProgramWaits);
    GlewHook<glCreateProgram> count(CountCreateProgram);
    BuildWaitingProgram();
    EXPECT_EQ(1, madePrograms) << "a program was built after the teardown";
    EXPECT_EQ(0u, theScene.programPhong);
}

TEST_F(SceneStartGLTest, AReloadBuildsBothAndLeavesNothingWaiting) {
    Start(true);
    GlewHook<glCreateProgram> count(CountCreateProgram);
    ASSERT_TRUE(ReloadShaders());
    EXPECT_EQ(3, madePrograms);
    EXPECT_NE(0u, theScene.programGouraud);
    EXPECT_NE(0u, theScene.programPhong);
    EXPECT_FALSE(theProgramStart.otherProgramWaits);
    BuildWaitingProgram();
    EXPECT_EQ(3, madePrograms);
}
