/*
 * Sets up one hidden window and scene for the benchmarks, remembers whether that worked, and
 * silences standard output at the descriptor level.
 */
#include "bench/BenchScene.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/Shell.h"
#include "app/Window.h"
#include "scene/Scene.h"

GLFWwindow* benchWindow = nullptr;

bool SceneReady() {
    static int ready = -1;
    if (ready < 0) {
        // Recorded as failed first, so an early return is final: later calls return false without
        // trying again.
        ready = 0;
        // SetupScene reads DurEdodu.glsl from the working directory.
        if (chdir(ORVANEL_BUILD_DIR) != 0 || !glfwInit()) {
            return false;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        GLFWwindow* window = CreateMainWindow();
        if (window == nullptr) {
            return false;
        }
        glfwMakeContextCurrent(window);
        glfwSwapInterval(0);
        if (!InitializeGlew()) {
            return false;
        }
        SetFixedGlState();
        StartScene(window);
        benchWindow = window;
        ready = theScene.programGouraud != 0 ? 1 : 0;
    }
    return ready == 1;
}

QuietStdout::QuietStdout() {
    // Text buffered earlier must reach the real output before the descriptor is redirected.
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
}

QuietStdout::~QuietStdout() {
    // Flushed before the restore, or text still buffered would appear on the real output.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
}
