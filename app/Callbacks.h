// The callbacks main installs on the window: the key commands and the
// framebuffer-size handler. GLFW runs both on the main thread, from inside
// the event wait between two frames, never during a frame.
#pragma once

#include "scene/Framing.h"

struct GLFWwindow;
struct KeyBinding;

// Turns a key press (or auto-repeat) into a change of the scene state.
void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
// What a press of a key of the table does, the key already found: the
// keyboard's through KeyCallback, and the presses by name of the page's key
// buttons and the snapshot tool's key script, which no layout relabels.
void PressKeyBinding(GLFWwindow* window, const KeyBinding& binding);

// Sets the viewport to the whole framebuffer (or, with the panel shown, to
// the part right of its sidebar) and gives the scene the projection that
// frames it there (Framing.h).
void FramebufferSizeCallback(GLFWwindow* window, int width, int height);
// The same for the window's framebuffer size now: after the panel is shown
// or hidden.
void FrameScene(GLFWwindow* window);
// The framebuffer's size as last framed, which every frame is drawn at
// until the next resize: known without asking the window system, which
// on X is a round trip to the server.
void FramedSize(int* width, int* height);
