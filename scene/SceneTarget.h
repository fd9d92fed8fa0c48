// The frame's own target while the lighting space or the clipping view asks
// for one: a colour texture (GL_SRGB8_ALPHA8 in linear light, so that the
// shaders' linear result is encoded to sRGB as it is written; GL_RGBA8 for
// the clipping view in the display's values) and a depth buffer, in one
// framebuffer of the size the frame is drawn at. The spheres are drawn into
// it and then blitted, byte for byte, into the framebuffer that was bound
// before; the clipping view then marks, over that, each pixel where a
// channel reached 1. The plain start never asks for it: nothing of it
// exists then and it makes no call.
#pragma once

// The colour the clipping view marks a clipped pixel with.
extern const float kClippedColor[3];

// Binds the target, made or remade for the size of the framebuffer the
// viewport lies in and for the encoding, with sRGB writes on for an sRGB
// target. False, with a message the first time, when the target cannot be
// made: the frame is then drawn where it would have been without it.
bool BeginSceneTarget(bool srgb);
// Copies the target's picture into the framebuffer bound before
// BeginSceneTarget, marks the clipped pixels over it when asked, and binds
// that framebuffer again.
void EndSceneTarget(bool markClipped);

// Deletes the target's objects, if it made any; the scene's teardown runs it.
void DestroySceneTarget();
// Forgets them without a call, once they have ended with their context.
void ForgetSceneTarget();
