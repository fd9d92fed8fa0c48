#include "Scene.h"

#include <GL/glew.h>

SceneState theScene;

void SetupScene() {}

void RenderScene() {
    static const GLfloat kClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kClearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, kClearColor);
    glClearBufferfv(GL_DEPTH, 0, &kClearDepth);
}
