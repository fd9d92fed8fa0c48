// The callbacks main installs on the window: the key commands and the
// framebuffer-size handler. GLFW runs both on the main thread, from inside
// the event wait between two frames.
#pragma once

struct GLFWwindow;

void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void FramebufferSizeCallback(GLFWwindow* window, int width, int height);
