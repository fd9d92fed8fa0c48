#include "GlApi.h"
#include <GLFW/glfw3.h>

#include "Callbacks.h"
#include "Lab.h"
#include "Panel.h"
#include "Scene.h"
#include "Settings.h"

namespace {

// M: 16, 32, 8, 16, ... slices and stacks; the next frame rebuilds the sphere.
void StepMeshResolution(SceneState& s) {
    s.meshRes *= 2;
    if (s.meshRes > 32) {
        s.meshRes = 8;
    }
    s.theSphere.Remesh(s.meshRes, s.meshRes);
}

// Flips a switch of the settings model, as its box in the panel does.
void Toggle(const char* name) {
    const Setting* setting = FindSetting(name);
    SettingValue value = CurrentValue(*setting);
    value.v[0] = value.v[0] != 0.0 ? 0.0 : 1.0;
    ChangeSetting(*setting, value);
}

}  // namespace

void KeyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // A press and every auto-repeat of a held key act alike; modifiers
    // make no difference.
    if (action == GLFW_RELEASE) {
        return;
    }
    // While a field of the panel is being edited, the keys are its.
    if (PanelWantsKeyboard()) {
        return;
    }
    if (key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(window, 1);
        return;
    }
    // Each toggle makes the calls it always has: an upload of the global
    // settings for A, D, E, S and V, the polygon mode and that upload for W,
    // the program's model-view location for P, nothing at once for L and R.
    switch (key) {
        case GLFW_KEY_A: Toggle("ambient"); break;
        case GLFW_KEY_D: Toggle("diffuse"); break;
        case GLFW_KEY_E: Toggle("emissive"); break;
        case GLFW_KEY_S: Toggle("specular"); break;
        case GLFW_KEY_V: Toggle("localviewer"); break;
        case GLFW_KEY_L: Toggle("light1.directional"); break;
        case GLFW_KEY_M: StepMeshResolution(theScene); theScene.sceneGlobal.Upload(); break;
        case GLFW_KEY_P: Toggle("shading"); break;
        case GLFW_KEY_R: Toggle("paused"); break;
        case GLFW_KEY_W: Toggle("wireframe"); break;
        case GLFW_KEY_F1: TogglePanel(window); break;
        case GLFW_KEY_F5: theLab.reloadRequested = true; break;
        case GLFW_KEY_F12: theLab.screenshotRequested = true; break;
        default: break;  // every other key, 'X' included, does nothing
    }
}
