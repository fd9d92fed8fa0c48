// The keys: one table from a key to a setting of the model or an action.
// The desktop's key callback, the snapshot tool's key script and the page's
// keys and buttons all walk it; the key guide printed at start-up is the
// program's own text, and names only keys of the table (and 'X', which
// does nothing).
#pragma once

#include <string_view>
#include <vector>

struct Setting;

enum class KeyAction {
    kToggle,       // flips a switch or choice of the settings model
    kStepMesh,     // M: the sphere's resolution to the next of 8, 16 and 32
    kTogglePanel,  // F1
    kReload,       // F5: the shader file, at once
    kScreenshot,   // F12: the next frame, saved as drawn
    kQuit,         // Escape
};

// The action's word, as the page reads it: "toggle", "mesh", "panel",
// "reload", "picture", "quit".
const char* KeyActionWord(KeyAction action);

struct KeyBinding {
    int key;            // GLFW's key code
    const char* name;   // "A", "F1", "Escape": how key scripts and the page name it
    KeyAction action;
    const Setting* setting;  // what a kToggle flips; null for the others
    const char* label;  // what it does, as a view names it after the key: "specular light"
};

// In the order the key guide names them, the keys beyond it after them.
const std::vector<KeyBinding>& KeyBindings();
// The binding of a GLFW key code, or null for a key that does nothing.
const KeyBinding* FindKeyBinding(int key);
// By name; a letter in either case.
const KeyBinding* FindKeyBindingByName(std::string_view name);
// The binding of a key as the layout labels it. keyName is what the key
// types (GLFW's key name; null or empty for a key that types nothing): a
// Latin letter finds its own binding, so that on an AZERTY keyboard the key
// labelled A (where a US keyboard has Q) toggles ambient light; any other
// ASCII character does nothing (',' where a US keyboard has M); a key that
// types nothing (Escape, F1) or only a character beyond ASCII (a layout
// without Latin letters) goes by its place, GLFW's key code. The page reads
// event.key and event.code by the same rule.
const KeyBinding* FindKeyBindingAsLabelled(int key, const char* keyName);

// What a key does to the model, with the OpenGL calls it has always made:
// a toggle goes through ChangeSetting, M steps the mesh and uploads the
// global settings. False for the actions that are the shell's (the panel,
// a reload, a picture, quitting), which it leaves alone.
bool ApplyKeyToModel(const KeyBinding& binding);

// M: mesh.slices and mesh.stacks both to the next of 8, 16 and 32 after the
// slices now (16, 32, 8, 16, ... from the start); the next frame rebuilds.
void StepMeshResolution();
