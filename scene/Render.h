// One frame of the scene.
#pragma once

// Draws one frame; the main loop calls it before every buffer swap.
void RenderScene();
