// The two shading programs built from the real DurEdodu.glsl exactly as the
// scene builds them, for tests that need a current OpenGL context.
#pragma once

#include <string>

#include "tests/support/GlContextTest.h"

struct LightingPrograms {
    unsigned int gouraud = 0;
    unsigned int phong = 0;
    std::string messages;  // what loading, compiling and linking printed
};

// Loads the file into a cleared block table and builds both programs.
LightingPrograms BuildLightingPrograms();

// A fixture with a forgotten lighting layout, an empty block table and both
// programs built, for tests that then register them as they need.
class LightingProgramsTest : public GlContextTest {
protected:
    void SetUp() override;
    void TearDown() override;

    LightingPrograms programs_;
};
