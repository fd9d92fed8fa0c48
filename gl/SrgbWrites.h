// Whether a fragment written into an sRGB colour buffer is encoded: the one
// state of the linear-light target that desktop and browser set in
// different ways. Desktop OpenGL encodes only while GL_FRAMEBUFFER_SRGB is
// enabled, and with it disabled a blit copies the stored bytes unchanged.
// WebGL 2 has no such switch: it always encodes into an sRGB buffer, so
// there the call does nothing. Each target has its file
// (SrgbWrites_desktop.cpp, SrgbWrites_web.cpp).
#pragma once

void SetSrgbWrites(bool on);
