// The callbacks main installs on the window: the key commands and the
// framebuffer-size handler. GLFW runs both on the main thread, from inside
// the event wait between two frames, never during a frame.
#pragma once

struct GLFWwindow;
class MatrixR4;

// Turns a key press (or auto-repeat) into a change of the scene state.
void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);

// Sets the viewport to the whole framebuffer and gives the scene the
// orthographic projection in which a square of half-size 5.5 around the eye
// axis always fits, with one unit as long in x as in y.
void FramebufferSizeCallback(GLFWwindow* window, int width, int height);

// The half-extents of the visible region for a framebuffer size; a zero
// size counts as 1.
void OrthoExtents(int width, int height, double* xmax, double* ymax);
// The projection FramebufferSizeCallback builds for a framebuffer size.
MatrixR4 ProjectionFor(int width, int height);
