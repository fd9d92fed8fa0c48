#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include "app/Callbacks.h"
#include "lab/Panel.h"
#include "scene/Scene.h"

namespace {

int framedWidth = 0, framedHeight = 0;

}  // namespace

// The scene takes the window right of the panel's sidebar, when there is
// one, and is framed in it as in a window of that size.
void FramebufferSizeCallback(GLFWwindow* /*window*/, int width, int height) {
    framedWidth = width;
    framedHeight = height;
    const int side = PanelSidebarWidth(width);
    glViewport(side, 0, width - side, height);
    FrameView(width - side, height);
}

void FrameScene(GLFWwindow* window) {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    FramebufferSizeCallback(window, width, height);
}

void FramedSize(int* width, int* height) {
    *width = framedWidth;
    *height = framedHeight;
}
