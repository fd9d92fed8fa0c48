// The probe: one point of the scene, found under a pixel of the window, and
// the lighting equation there with every number on the way to its colour.
//
// The point is found on the host, not read back: the ray through the
// pixel's centre of the orthographic view runs along -z in eye space and
// meets the exact spheres (centres and radii as drawn), the nearest hit
// winning. On that sphere the ray then meets the mesh as the rasteriser
// does: the front-facing triangle whose corners hold the pixel's centre,
// and the point and normal interpolated from its corners (barycentric, as
// the fragment shader receives them). The equation is the lighting
// module's host one (LightingEquation.h), evaluated with the mesh's point
// and normal, the lights placed as the last frame placed them.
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
    VectorR3 point;  // eye space, on the exact sphere
    VectorR3 normal;
    phMaterial material;  // the sphere's, as it is drawn
    // The mesh's triangle under the pixel, if any: a pixel near the rim of
    // a coarse mesh may hit the exact sphere and fall beside every
    // triangle. Its corners in eye space and their weights at the pixel's
    // centre, and what the rasteriser interpolates from them (the normal
    // not yet normalised, as the shader gets it).
    bool onMesh = false;
    VectorR3 corner[3];
    VectorR3 cornerNormal[3];
    double weight[3] = {0.0, 0.0, 0.0};
    VectorR3 meshPoint;
    VectorR3 meshNormal;
};

// The sphere and point under window pixel (x, y), origin top left as in a
// screenshot, of a framebuffer width × height drawn with the scene's
// projection. The lights' spheres are where PlaceLights puts them.
ProbePoint FindProbePoint(SceneState& s, int x, int y, int width, int height);
// The same through another projection than the scene's.
ProbePoint FindProbePoint(SceneState& s, const MatrixR4& projection, int x, int y, int width, int height);

// The lighting equation at the probed point, for the lights in use, with
// the mesh's point and normal (the exact sphere's beside the mesh); empty
// (no lights, zero total) when nothing was hit. The global settings are
// the scene's, or those of the side of a comparison the pixel lies on.
LightingAtPoint ExplainProbePoint(SceneState& s, const ProbePoint& probe);
LightingAtPoint ExplainProbePoint(SceneState& s, const phGlobal& global, const ProbePoint& probe);

// What the Gouraud program draws at the probed pixel: the equation at each
// corner of the mesh's triangle, clamped as the vertex shader returns it,
// blended by the corners' weights. Zero off the mesh.
VectorR3 GouraudBlendAtProbe(SceneState& s, const phGlobal& global, const ProbePoint& probe);

// In the scene's lighting space (SceneState::space) the equation above is
// evaluated with the records as they are uploaded: their colours decoded in
// linear light, the lights', the global ambient and the emissive colours
// times the exposure. Its total is then what the shader returns, and the
// pixel that total as written. The stages from the equation's sum to the
// pixel:
struct ProbeStages {
    VectorR3 linearTotal;  // the sum before the exposure (in linear light when linear)
    VectorR3 exposed;      // times the exposure: the equation's sum
    VectorR3 clamped;      // held to [0, 1], as the shader returns it
    VectorR3 encoded;      // as written: sRGB-encoded in linear light, else the same
    int pixel[3] = {0, 0, 0};  // the encoded value in 8 bits
};
// The stages for an exposed sum (LightingAtPoint::sum, or a Gouraud blend).
ProbeStages StagesOf(const SceneState& s, const VectorR3& exposed);

// The ring's colour names in drawing order, for sphere 1 to 6.
const char* RingSphereName(int sphere);
