// The start-up steps that the program and the snapshot tool share, in the
// order main runs them once the window and its context exist.
#pragma once

struct GLFWwindow;

// Loads the OpenGL entry points for the current context; false on failure.
bool InitializeGlew();

// Depth test with GL_LEQUAL, the polygon mode of wireframeMode, back faces culled.
void SetFixedGlState();

// Builds the scene and sets the first viewport and projection from the
// framebuffer's real size (on a display with content scaling it is larger
// than the window's size in screen coordinates).
void StartScene(GLFWwindow* window);
