// The start-up steps that the program, the snapshot tool and the page share,
// in the order main runs them once the window and its context exist.
#pragma once

struct GLFWwindow;

// Loads the OpenGL entry points for the current context; false on failure.
bool InitializeGlew();

// Depth test with GL_LEQUAL, the polygon mode of wireframeMode, back faces culled.
void SetFixedGlState();

// The start-up report: the renderer, the OpenGL, GLSL and GLEW versions.
void PrintReport();
// The key guide printed after it.
void PrintKeyGuide();

// Builds the scene and sets the first viewport and projection from the
// framebuffer's real size (on a display with content scaling it is larger
// than the window's size in screen coordinates).
void StartScene(GLFWwindow* window);

// Everything from a current context with its entry points loaded to the
// first frame: the context marked live, the report and the key guide, the
// callbacks, the fixed state and the scene.
void StartProgram(GLFWwindow* window);

// A reload of the shader file as the desktop's watch and the page's editor
// make it: the scene's transaction or, when it failed, after its messages
// the one line that says the shaders loaded before still draw. True when
// the new shaders draw.
bool ReloadShadersOrKeep();
