// The desktop's start, which the program and the snapshot tool share: GLFW
// and the window, the entry points, the shell's start-up (Shell.h) with the
// panel's line about the shaders, the watch for redraws, the command line's
// settings and the panel. Each caller keeps its own messages for a failure,
// its own exit codes and what follows the start.
#pragma once

#include "app/CommandLine.h"

struct GLFWwindow;

// How the caller's window differs from the program's.
struct DesktopStart {
    bool hidden = false;  // never shown: the snapshot tool's
    bool report = true;   // the start-up report and the key guide
    // A run past the plain start: a broken shader file's errors are also
    // named at the file's lines, and a line says what draws, as a reload's do.
    bool placeErrors = true;
    void (*errorCallback)(int error, const char* description) = nullptr;  // GLFW's, installed first
};

enum class StartResult {
    kStarted,
    kNoWindow,  // GLFW is terminated again
    kNoGlew,    // GLFW is terminated again
};

// Starts a run with the options' shader file, window size, settings (in
// order, once the scene stands) and panel; *window is the window once it
// exists.
StartResult StartDesktop(const StartOptions& options, const DesktopStart& how, GLFWwindow** window);
