#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include "app/Callbacks.h"
#include "lab/Bindings.h"
#include "lab/Lab.h"
#include "lab/Panel.h"

void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int /*mods*/) {
    // A press and every auto-repeat of a held key act alike; modifiers
    // make no difference.
    if (action == GLFW_RELEASE) {
        return;
    }
    // The letter on the key decides, not its place (Bindings.h); every
    // other key, 'X' included, does nothing.
    const KeyBinding* binding = FindKeyBindingAsLabelled(key, glfwGetKeyName(key, scancode));
    if (binding != nullptr) {
        PressKeyBinding(window, *binding);
    }
}

void PressKeyBinding(GLFWwindow* window, const KeyBinding& binding) {
    // While a field of the panel is being edited, the keys are its; while
    // one of its popups is open, Escape closes the popup.
    if (PanelWantsKeyboard() || (binding.action == KeyAction::kQuit && PanelHoldsEscape())) {
        return;
    }
    if (ApplyKeyToModel(binding)) {
        return;
    }
    theLab.beyondDemo = true;
    switch (binding.action) {
        case KeyAction::kQuit: glfwSetWindowShouldClose(window, 1); break;
        case KeyAction::kTogglePanel:
            TogglePanel(window);
            FrameScene(window);
            break;
        case KeyAction::kReload: theLab.reloadRequested = true; break;
        case KeyAction::kScreenshot: theLab.screenshotRequested = true; break;
        case KeyAction::kToggle:
        case KeyAction::kStepMesh: break;  // the model's, done above
    }
}
