// Building the scene once, and drawing it frame by frame.
#pragma once

#include "SceneState.h"

// Run once by main with the context current, after the fixed OpenGL state.
void SetupScene();
// Draws one frame; the main loop calls it before every buffer swap.
void RenderScene();
