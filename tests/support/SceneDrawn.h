// Whether a grab of the program's window shows the scene: the first ring
// sphere, right of the centre, is lit red as the scene starts, and stays
// red enough through every command a test gives before it looks.
#pragma once

#include <algorithm>
#include <cstdint>

#include "lab/Panel.h"
#include "tests/support/OrvanelProcess.h"

// The first ring sphere's centre pixel: 136 pixels right of the window's
// centre in an 800 x 600 window.
inline const std::uint8_t* RingPixel(const Image& i) { return i.At(i.width / 2 + 136, i.height / 2); }

inline bool SceneDrawn(const Image& i) { return i.width > 0 && RingPixel(i)[0] > 60; }

// With the panel shown, the scene is framed in the window's part right of
// the panel's sidebar, kPanelSidebar pixels wide (lab/Panel.h).

// The pixel that shows the point (x, y) units from the eye axis, y up: the
// shorter side of the scene's part of the window spans 11 units.
inline const std::uint8_t* ScenePixel(const Image& i, double x, double y, bool besidePanel) {
    const int left = besidePanel ? kPanelSidebar : 0, width = i.width - left;
    const double unit = std::min(width, i.height) / 11.0;
    return i.At(left + width / 2 + static_cast<int>(x * unit), i.height / 2 - static_cast<int>(y * unit));
}

// SceneDrawn for a window with the panel shown: the first ring sphere, 2.5
// units right of the eye axis, beside the sidebar.
inline bool SceneDrawnBesidePanel(const Image& i) { return i.width > 0 && ScenePixel(i, 2.5, 0.0, true)[0] > 60; }
