// The start-up steps and the frame that the program, the snapshot tool and
// the page share, in the order each runs them once the window and its
// context exist.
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
// first frame: the report and the key guide (unless report is false: the
// snapshot tool writes only its picture), the callbacks, the fixed state
// and the scene.
void StartProgram(GLFWwindow* window, bool report = true);

// One frame, as every run draws it, at the size last framed: the scene; the
// probe's block, from the pixel as the scene drew it; then sceneDrawn, the
// caller's own use of the frame before anything is laid over it (the
// desktop saves a requested picture, the page hands it to its script),
// when given; and the panel over it all. The buffer swap is the caller's.
void DrawFrame(GLFWwindow* window, void (*sceneDrawn)() = nullptr);

// A reload of the shader file as the desktop's watch and the page's editor
// make it: the scene's transaction or, when it failed, after its messages
// the one line that says the shaders loaded before still draw. True when
// the new shaders draw.
bool ReloadShadersOrKeep();
