/*
 * Holds the one table that ties keys to settings and actions, finds entries in it by key code,
 * name or typed character, and carries out those that change the model. Toggles look up their
 * setting once, as the table is built, and later work through that pointer. ApplyKeyToModel
 * returns false for the remaining actions, which its caller must carry out.
 */
#include "lab/Bindings.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cassert>
#include <cctype>

#include "lab/Settings.h"
#include "scene/Scene.h"

namespace {

KeyBinding Toggle(int key, const char* name, const char* setting, const char* label) {
    // The name must be in the settings table: ApplyKeyToModel dereferences this pointer without a
    // check.
    const Setting* found = FindSetting(setting);
    assert(found != nullptr && "a key toggles a setting of the table");
    return {key, name, KeyAction::kToggle, found, label};
}

KeyBinding Action(int key, const char* name, KeyAction action, const char* label) {
    return {key, name, action, nullptr, label};
}

std::vector<KeyBinding> BuildBindings() {
    return {
        Toggle(GLFW_KEY_P, "P", "shading", "Phong or Gouraud shading"),
        Toggle(GLFW_KEY_E, "E", "emissive", "emissive light"),
        Toggle(GLFW_KEY_A, "A", "ambient", "ambient light"),
        Toggle(GLFW_KEY_D, "D", "diffuse", "diffuse light"),
        Toggle(GLFW_KEY_S, "S", "specular", "specular light"),
        Toggle(GLFW_KEY_L, "L", "light1.directional", "directional or positional light"),
        Toggle(GLFW_KEY_V, "V", "localviewer", "local viewer"),
        Toggle(GLFW_KEY_W, "W", "wireframe", "wireframe"),
        Action(GLFW_KEY_M, "M", KeyAction::kStepMesh, "sphere resolution"),
        Toggle(GLFW_KEY_R, "R", "paused", "pause or run the light"),
        Action(GLFW_KEY_F1, "F1", KeyAction::kTogglePanel, "show or hide the panel"),
        Action(GLFW_KEY_F5, "F5", KeyAction::kReload, "apply the shader file again"),
        Action(GLFW_KEY_F12, "F12", KeyAction::kScreenshot, "save picture"),
        Action(GLFW_KEY_ESCAPE, "Escape", KeyAction::kQuit, "quit"),
    };
}

}  // namespace

const char* KeyActionWord(KeyAction action) {
    switch (action) {
        case KeyAction::kToggle: return "toggle";
        case KeyAction::kStepMesh: return "mesh";
        case KeyAction::kTogglePanel: return "panel";
        case KeyAction::kReload: return "reload";
        case KeyAction::kScreenshot: return "picture";
        case KeyAction::kQuit: return "quit";
    }
    return "";
}

const std::vector<KeyBinding>& KeyBindings() {
    // Built on the first call and constant afterwards, so the pointers the finders return stay
    // valid while the program runs.
    static const std::vector<KeyBinding> bindings = BuildBindings();
    return bindings;
}

const KeyBinding* FindKeyBinding(int key) {
    for (const KeyBinding& binding : KeyBindings()) {
        if (binding.key == key) {
            return &binding;
        }
    }
    return nullptr;
}

const KeyBinding* FindKeyBindingByName(std::string_view name) {
    std::string_view upper = name;
    // Backs the view in upper, so it has to live until the search ends. Only a lone lower-case
    // letter is raised: "a" finds "A", but "f1" does not find "F1".
    char letter[2] = {0, 0};
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        letter[0] = static_cast<char>(name[0] - 'a' + 'A');
        upper = std::string_view(letter, 1);
    }
    for (const KeyBinding& binding : KeyBindings()) {
        if (upper == binding.name) {
            return &binding;
        }
    }
    return nullptr;
}

const KeyBinding* FindKeyBindingAsLabelled(int key, const char* keyName) {
    const std::string_view typed = keyName == nullptr ? std::string_view() : std::string_view(keyName);
    // In UTF-8 every byte of a character beyond ASCII has its high bit set, so testing bytes is
    // enough.
    const bool ascii = std::all_of(typed.begin(), typed.end(), [](char c) { return (c & 0x80) == 0; });
    if (typed.empty() || !ascii) {
        return FindKeyBinding(key);
    }
    const bool letter = typed.size() == 1 && std::isalpha(static_cast<unsigned char>(typed[0]));
    return letter ? FindKeyBindingByName(typed) : nullptr;
}

void StepMeshResolution() {
    static const Setting* const slices = FindSetting("mesh.slices");
    static const Setting* const stacks = FindSetting("mesh.stacks");
    const double now = CurrentValue(*slices).v[0];
    SettingValue next;
    // Ranges instead of equality let a count between the steps move up to the next one: 5 gives 8,
    // 12 gives 16, 20 gives 32, and 32 or more wraps to 8. The stacks take the same number,
    // whatever they were.
    next.v[0] = now < 8.0 ? 8.0 : now < 16.0 ? 16.0 : now < 32.0 ? 32.0 : 8.0;
    ChangeSetting(*slices, next);
    ChangeSetting(*stacks, next);
}

bool ApplyKeyToModel(const KeyBinding& binding) {
    switch (binding.action) {
        case KeyAction::kToggle: {
            SettingValue value = CurrentValue(*binding.setting);
            // Any nonzero value counts as on and becomes 0. Starting from the current value leaves
            // its other components as they were.
            value.v[0] = value.v[0] != 0.0 ? 0.0 : 1.0;
            ChangeSetting(*binding.setting, value);
            return true;
        }
        case KeyAction::kStepMesh:
            StepMeshResolution();
            // Before the scene is built the key changes the settings alone, with no upload.
            if (theScene.built) {
                UploadGlobal(theScene, theScene.sceneGlobal);
            }
            return true;
        case KeyAction::kTogglePanel:
        case KeyAction::kReload:
        case KeyAction::kScreenshot:
        case KeyAction::kQuit: return false;
    }
    return false;
}
