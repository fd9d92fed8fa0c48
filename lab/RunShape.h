// The shape of a run besides its settings: the window's size, the shader
// file and the panel. The window's size at the plain start and the sides a
// run may give it are written here once, in the lowest layer that needs
// them: the lab copies the command line of a run and bounds the probe's
// pixel by them, and the shell, the command line and the page open their
// windows with them.
#pragma once

#include <string>

#include "scene/SceneState.h"

// The plain program's window, in screen coordinates.
constexpr int kStartWindowWidth = 800;
constexpr int kStartWindowHeight = 600;
// Each side --size may give the window.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// What a run was started with besides its settings, as --size, --shader and
// --panel give it; as it stands, the plain program's start.
struct RunShape {
    int width = kStartWindowWidth, height = kStartWindowHeight;  // the window's, in screen coordinates
    std::string shaderFile = kShaderFileName;
    bool panel = false;
};
