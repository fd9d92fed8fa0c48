// A test fixture with a real, current OpenGL context: a hidden GLFW window,
// made with the program's own context rule, and GLEW initialised on it. The
// window is shared by the tests of a suite; each test starts with an empty
// OpenGL error queue.
#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

class GlContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static GLFWwindow* window_;
};
