// The program's one window and its OpenGL context.
//
// The window is first created with no hints, which on most systems gives the
// newest compatibility context. Where that default is a legacy context (below
// 3.3, too old for the shader file), it is destroyed and the window is made
// once more asking for a 3.3 core, forward-compatible context.
#pragma once

#include "lab/RunShape.h"

struct GLFWwindow;

constexpr const char* kWindowTitle = "Orvanel";

// Whether a context of this version can run the program.
bool IsContextUsable(int major, int minor);

// The window-system calls CreateMainWindow makes; GLFW's in the program.
struct WindowSystem {
    GLFWwindow* (*create)(int width, int height);  // "Orvanel" with the hints set so far
    void (*requestCore33)();  // hints for the second attempt
    void (*contextVersion)(GLFWwindow* window, int* major, int* minor);
    void (*destroy)(GLFWwindow* window);
};

const WindowSystem& GlfwWindowSystem();

// The window, or null when none with a usable context could be created.
GLFWwindow* CreateMainWindow(const WindowSystem& ws = GlfwWindowSystem(), int width = kStartWindowWidth,
                             int height = kStartWindowHeight);
