/*
 * Makes the main window in at most two attempts, reaching GLFW through a table of function
 * pointers so that the retry logic itself names no GLFW call.
 */
#include "app/Window.h"

#include <GLFW/glfw3.h>

namespace {

GLFWwindow* CreateGlfwWindow(int width, int height) {
    return glfwCreateWindow(width, height, kWindowTitle, nullptr, nullptr);
}

// GLFW keeps hints until they are changed, so these must come before the second create and add to
// those set earlier.
void RequestCore33() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
}

void GlfwContextVersion(GLFWwindow* window, int* major, int* minor) {
    *major = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR);
    *minor = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
}

}  // namespace

// The major number decides first: 4.0 passes although its minor is below 3, while 3.2 fails.
bool IsContextUsable(int major, int minor) { return major > 3 || (major == 3 && minor >= 3); }

const WindowSystem& GlfwWindowSystem() {
    static const WindowSystem glfw = {CreateGlfwWindow, RequestCore33, GlfwContextVersion,
                                      glfwDestroyWindow};
    return glfw;
}

GLFWwindow* CreateMainWindow(const WindowSystem& ws, int width, int height) {
    GLFWwindow* window = ws.create(width, height);
    if (window == nullptr) {
        return nullptr;
    }
    int major = 0, minor = 0;
    ws.contextVersion(window, &major, &minor);
    if (IsContextUsable(major, minor)) {
        return window;
    }
    // The rejected window is destroyed here because the caller never receives its pointer.
    ws.destroy(window);
    ws.requestCore33();
    window = ws.create(width, height);
    if (window == nullptr) {
        return nullptr;
    }
    ws.contextVersion(window, &major, &minor);
    if (!IsContextUsable(major, minor)) {
        ws.destroy(window);
        return nullptr;
    }
    return window;
}
