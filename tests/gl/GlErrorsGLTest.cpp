// CheckGlErrors against the real driver's error queue.
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <string>

#include "gl/GlErrors.h"
#include "tests/support/GlContextTest.h"

// Each test raises at most one error through a real GL call, then checks both the result of
// CheckGlErrors and the exact text it writes to standard output.
class GlErrorsGLTest : public GlContextTest {};

TEST_F(GlErrorsGLTest, ReportsARealErrorAndClearsIt) {
    glEnable(0xFFFF);  // not a capability: GL_INVALID_ENUM
    testing::internal::CaptureStdout();
    const bool first = CheckGlErrors();
    const bool second = CheckGlErrors();
    // Capture ends before the expectations run, so a failure message reaches the console instead
    // of the captured text.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "the error was drained by the first check";
    EXPECT_EQ("OpenGL ERROR: GL_INVALID_ENUM.\n", printed);
}

TEST_F(GlErrorsGLTest, NamesTheErrorTheDriverRaised) {
    glViewport(0, 0, -1, -1);  // GL_INVALID_VALUE
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CheckGlErrors());
    EXPECT_EQ("OpenGL ERROR: GL_INVALID_VALUE.\n", testing::internal::GetCapturedStdout());
}

TEST_F(GlErrorsGLTest, NothingPendingPrintsNothing) {
    testing::internal::CaptureStdout();
    // This relies on no earlier GL call having left an error pending.
    EXPECT_FALSE(CheckGlErrors());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}
