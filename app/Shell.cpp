#include "Shell.h"

#include "GlApi.h"
#include <GLFW/glfw3.h>

#include "Callbacks.h"
#include "Scene.h"
#include "Wireframe.h"

// GLEW must look every entry point up on a core context, and its start-up
// leaves a GL_INVALID_ENUM there; that error is GLEW's, not ours.
bool InitializeGlew() {
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        return false;
    }
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; i++) {
    }
    return true;
}

void SetFixedGlState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetWireframe(theScene.wireframeMode);
    glEnable(GL_CULL_FACE);
}

void StartScene(GLFWwindow* window) {
    SetupScene();
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    FramebufferSizeCallback(window, width, height);
}
