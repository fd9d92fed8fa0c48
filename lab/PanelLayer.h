// The panel's own small OpenGL layer, in matching pairs: CreatePanelLayer
// makes a texture the size of the framebuffer with a framebuffer around it,
// and the program and vertex array of one quad; DestroyPanelLayer deletes
// them all.
//
// The software rasteriser fills and blends every pixel of ImGui's many small
// triangles, which would cost as much as the scene itself. So ImGui draws
// into the texture only when its draw data differ from the last frame's (a
// change, a hover, the readout's few refreshes a second); every frame then
// lays that texture over the scene with the quad.
#pragma once

struct ImDrawData;

// False, after a message that names the stage and gives the driver's whole
// log, when the quad's program does not compile or link; nothing is left
// made then.
bool CreatePanelLayer();
void DestroyPanelLayer();

// Draws the frame's panel over the scene: into the texture first when it
// differs from what the texture holds. The size is the framebuffer's.
void DrawPanelLayer(ImDrawData* data, int width, int height);

// Lays the pixels ImGui last drew over the frame again, without a frame of
// ImGui's: false when there are none for this size.
bool CompositeCachedPanel(int width, int height);

// The texture's pixels no longer count: the next draw renders them again.
void ForgetPanelPixels();

// Whether the pixels laid over the frame hold the panel: false before the
// layer exists, and while ImGui has drawn nothing yet (a new window takes a
// frame to lay itself out before it draws).
bool PanelLayerHoldsPanel();
