// Whether the OpenGL context that holds the program's objects is alive.
//
// Objects that outlive their context (the scene's sphere is destroyed after
// the window has gone) must not call OpenGL then. The owner of the context
// says when it is made current and when it goes; nothing here asks the
// window system, so the check works wherever the program runs.
#pragma once

// The owner calls this with true once its context is current, and with false
// before the context ends (before glfwTerminate or the window's destruction).
void SetGlContextLive(bool live);

// True between the two calls.
bool IsGlContextLive();
