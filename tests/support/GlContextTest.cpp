/*
 * Keeps one hidden window and its OpenGL context per test suite, and reads pixels back from it.
 * The suite's set-up records GLFW and GLEW errors instead of failing; each test's SetUp then fails
 * with that text if there is no window. The typed readers share one template.
 */
#include "tests/support/GlContextTest.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string>

#include "app/Window.h"

GLFWwindow* GlContextTest::window_ = nullptr;

namespace {

std::string glfwErrors;

void RecordGlfwError(int /*code*/, const char* description) {
    glfwErrors += description;
    glfwErrors += '\n';
}

}  // namespace

void GlContextTest::SetUpTestSuite() {
    glfwSetErrorCallback(RecordGlfwError);
    if (!glfwInit()) {
        // Returning quietly leaves the window null, which SetUp turns into a failure for each
        // test.
        return;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = CreateMainWindow();
    if (window_ == nullptr) {
        return;
    }
    glfwMakeContextCurrent(window_);
    // Must be set before glewInit, which reads it when deciding which entry points to load.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        glfwErrors += "glewInit failed\n";
        glfwDestroyWindow(window_);
        window_ = nullptr;
        return;
    }
}

void GlContextTest::TearDownTestSuite() {
    if (window_ != nullptr) {
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    glfwTerminate();
    glfwDefaultWindowHints();
}

void GlContextTest::SetUp() {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(window_, nullptr) << "no OpenGL context on DISPLAY=" << (display ? display : "")
                                << ": " << glfwErrors;
    glfwMakeContextCurrent(window_);
    // Each call takes one error off the queue; the limit ends the loop should the driver keep
    // reporting one.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; i++) {
    }
}

std::vector<std::uint8_t> GlContextTest::LitFramePixels() {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    const std::vector<std::uint8_t> pixels = ReadRgba(width, height);
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // A pixel is lit when its red, green and blue add up to more than 60; alpha is left out.
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60 ? 1 : 0;
    }
    EXPECT_GT(lit, width * height / 20) << "the scene is not drawn";
    return pixels;
}

namespace {

template <typename T>
std::vector<T> ReadBlock(int width, int height, GLenum format, int channels, GLenum type) {
    std::vector<T> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                          static_cast<std::size_t>(channels));
    // Rows are packed without padding to match the vector's size. At the default alignment of 4,
    // an RGB row 5 pixels wide would take 16 bytes instead of 15 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, format, type, pixels.data());
    return pixels;
}

}  // namespace

std::vector<std::uint8_t> GlContextTest::ReadRgba(int width, int height) {
    return ReadBlock<std::uint8_t>(width, height, GL_RGBA, 4, GL_UNSIGNED_BYTE);
}

std::vector<float> GlContextTest::ReadRgbaFloats(int width, int height) {
    return ReadBlock<float>(width, height, GL_RGBA, 4, GL_FLOAT);
}

std::vector<std::uint8_t> GlContextTest::ReadRgb(int width, int height) {
    return ReadBlock<std::uint8_t>(width, height, GL_RGB, 3, GL_UNSIGNED_BYTE);
}
