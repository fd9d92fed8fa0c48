// A test fixture with a real, current OpenGL context: a hidden GLFW window,
// made with the program's own context rule, and GLEW initialised on it. The
// window is shared by the tests of a suite; each test starts with an empty
// OpenGL error queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct GLFWwindow;

class GlContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The window's framebuffer as drawn, RGBA from the bottom row up; a
    // frame of the scene that lights less than a twentieth of it fails the
    // test (two empty frames would compare equal).
    static std::vector<std::uint8_t> LitFramePixels();

    static GLFWwindow* window_;
};
