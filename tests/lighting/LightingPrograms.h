// The two shading programs built from the real DurEdodu.glsl exactly as the
// scene builds them, for tests that need a current OpenGL context.
#pragma once

#include <string>

struct LightingPrograms {
    unsigned int gouraud = 0;
    unsigned int phong = 0;
    std::string messages;  // what loading, compiling and linking printed
};

// Loads the file into a cleared block table and builds both programs.
LightingPrograms BuildLightingPrograms();
