// The probe: one point of the scene, found under a pixel of the window, and
// the lighting equation there with every number on the way to its colour.
//
// The point is found on the host, not read back: the ray through the
// pixel's centre of the orthographic view runs along -z in eye space and
// meets the exact spheres (centres and radii as drawn, not the mesh), the
// nearest hit winning. The equation is the lighting module's host one
// (LightingEquation.h), evaluated with the lights placed as the last frame
// placed them.
#pragma once

#include <string>

#include "lighting/LightingEquation.h"
#include "scene/SceneState.h"

struct ProbePoint {
    bool hit = false;
    // 1 to 6 for the ring in drawing order (red, yellow, green, cyan, blue,
    // magenta), 0 for a light's own sphere; -1 for no sphere.
    int sphere = -1;
    int light = -1;  // for a light's sphere, which light (0 for the first)
    VectorR3 point;  // eye space
    VectorR3 normal;
    phMaterial material;  // the sphere's, as it is drawn
};

// The sphere and point under window pixel (x, y), origin top left as in a
// screenshot, of a framebuffer width × height drawn with the scene's
// projection. The lights' spheres are where PlaceLights puts them.
ProbePoint FindProbePoint(SceneState& s, int x, int y, int width, int height);
// The same through another projection than the scene's.
ProbePoint FindProbePoint(SceneState& s, const MatrixR4& projection, int x, int y, int width, int height);

// The lighting equation at the probed point, for the lights in use; empty
// (no lights, zero total) when nothing was hit.
LightingAtPoint ExplainProbePoint(SceneState& s, const ProbePoint& probe);

// The ring's colour names in drawing order, for sphere 1 to 6.
const char* RingSphereName(int sphere);
