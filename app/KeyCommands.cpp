#include "GlApi.h"
#include <GLFW/glfw3.h>

#include "Callbacks.h"
#include "GlErrors.h"
#include "Scene.h"

namespace {

// M: 16, 32, 8, 16, ... slices and stacks; the next frame rebuilds the sphere.
void StepMeshResolution(SceneState& s) {
    s.meshRes *= 2;
    if (s.meshRes > 32) {
        s.meshRes = 8;
    }
    s.theSphere.Remesh(s.meshRes, s.meshRes);
}

// P: the next frame draws with the other program; both already hold the
// projection and read the same uniform buffer.
void SwitchProgram(SceneState& s) {
    s.useGouraud = !s.useGouraud;
    s.currentProgram = s.useGouraud ? s.programGouraud : s.programPhong;
    s.modelviewLoc = glGetUniformLocation(s.currentProgram, kModelviewUniform);
    CheckGlErrors();
}

}  // namespace

void KeyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // A press and every auto-repeat of a held key act alike; modifiers
    // make no difference.
    if (action == GLFW_RELEASE) {
        return;
    }
    if (key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(window, 1);
        return;
    }
    SceneState& s = theScene;
    phGlobal& g = s.sceneGlobal;
    switch (key) {
        case GLFW_KEY_A: g.EnableAmbient = !g.EnableAmbient; g.Upload(); break;
        case GLFW_KEY_D: g.EnableDiffuse = !g.EnableDiffuse; g.Upload(); break;
        case GLFW_KEY_E: g.EnableEmissive = !g.EnableEmissive; g.Upload(); break;
        case GLFW_KEY_S: g.EnableSpecular = !g.EnableSpecular; g.Upload(); break;
        case GLFW_KEY_V: g.LocalViewer = !g.LocalViewer; g.Upload(); break;
        case GLFW_KEY_L: s.sceneLight.IsDirectional = !s.sceneLight.IsDirectional; break;
        case GLFW_KEY_M: StepMeshResolution(s); g.Upload(); break;
        case GLFW_KEY_P: SwitchProgram(s); break;
        case GLFW_KEY_R: s.runAnimation = !s.runAnimation; break;
        case GLFW_KEY_W:
            s.wireframeMode = !s.wireframeMode;
            glPolygonMode(GL_FRONT_AND_BACK, s.wireframeMode ? GL_LINE : GL_FILL);
            g.Upload();
            break;
        default: break;  // every other key, 'X' included, does nothing
    }
}
