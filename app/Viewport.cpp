#include <GL/glew.h>

#include "Callbacks.h"

void FramebufferSizeCallback(GLFWwindow* /*window*/, int width, int height) {
    glViewport(0, 0, width, height);
}
