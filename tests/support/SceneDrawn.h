// Whether a grab of the program's window shows the scene: the first ring
// sphere, right of the centre, is lit red as the scene starts, and stays
// red enough through every command a test gives before it looks.
#pragma once

#include <cstdint>

#include "OrvanelProcess.h"

// The first ring sphere's centre pixel: 136 pixels right of the window's
// centre in an 800 x 600 window.
inline const std::uint8_t* RingPixel(const Image& i) { return i.At(i.width / 2 + 136, i.height / 2); }

inline bool SceneDrawn(const Image& i) { return i.width > 0 && RingPixel(i)[0] > 60; }
