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

    // The width x height block at the bottom left of what the current read
    // buffer holds, rows from the bottom up, packed tight: RGBA bytes, RGBA
    // floats (as the driver wrote them, before any rounding to bytes), or
    // RGB bytes.
    static std::vector<std::uint8_t> ReadRgba(int width, int height);
    static std::vector<float> ReadRgbaFloats(int width, int height);
    static std::vector<std::uint8_t> ReadRgb(int width, int height);

    static GLFWwindow* window_;
};
