// One frame of the scene.
#pragma once

// Draws one frame; the main loop calls it before every buffer swap. With a
// comparison shown (theComparison) the frame holds both of its sides.
void RenderScene();
