// The probe: one point of the scene, found under a pixel of the window, and
// the lighting equation there with every number on the way to its colour.
//
// The point is found on the host, not read back, the way the rasteriser
// finds it: the ray through the pixel's centre, from the projection's near
// plane to its far one (an orthographic or a perspective camera, from the
// top or in orbit), meets the triangles of every mesh as it is drawn: the
// lights' spheres, the ring's spheres at the current mesh or the single
// shape in their place, and the floor. Of the triangles that face the eye
// the nearest wins, and the point and the normal are interpolated from its
// corners (barycentric, as the fragment shader receives them); under flat
// shading the normal is the face's. The equation is the lighting module's
// host one (LightingEquation.h), evaluated with that point and normal, the
// lights placed as the last frame placed them.
//
// The ring's and the lights' spheres are exact spheres too, whose point and
// normal the block shows beside the mesh's. A pixel near the rim of a
// coarse mesh can meet the exact sphere and fall beside every triangle; the
// probe then gives the exact sphere, off the mesh, when no other triangle
// lies under the pixel.
#pragma once

#include <string>

#include "lighting/LightingEquation.h"
#include "scene/Compare.h"
#include "scene/SceneState.h"

// What the probe's ray found first.
enum class ProbeSurface { kNone, kLightSphere, kRingSphere, kShape, kFloor };

struct ProbePoint {
    bool hit = false;
    ProbeSurface surface = ProbeSurface::kNone;
    // 1 to 6 for the ring in drawing order (red, yellow, green, cyan, blue,
    // magenta), 0 for a light's own sphere; -1 for any other surface.
    int sphere = -1;
    int light = -1;  // for a light's sphere, which light (0 for the first)
    int shape = -1;  // for the single shape, its SceneShape
    // In eye space: on the exact sphere for a ring's or a light's sphere,
    // else the mesh's point and its normal normalised.
    bool exactSphere = false;
    VectorR3 point;
    VectorR3 normal;
    phMaterial material;  // the surface's, as it is drawn
    // The mesh's triangle under the pixel: its corners in eye space, their
    // normals and their weights at the pixel's centre, and what the
    // rasteriser interpolates from them (the normal not yet normalised, as
    // the shader gets it). A surface drawn by its faces under flat shading
    // (every lit mesh; the lights' spheres are always smooth) has its
    // triangle's own normal beside them.
    bool onMesh = false;
    bool faceted = false;
    VectorR3 corner[3];
    VectorR3 cornerNormal[3];
    VectorR3 faceNormal;
    double weight[3] = {0.0, 0.0, 0.0};
    VectorR3 meshPoint;
    VectorR3 meshNormal;
};

// The surface and point under window pixel (x, y), origin top left as in a
// screenshot, of a framebuffer width × height drawn with the scene's view
// and projection. The lights' spheres are where PlaceLights puts them.
ProbePoint FindProbePoint(SceneState& s, int x, int y, int width, int height);
// The same through another projection than the scene's.
ProbePoint FindProbePoint(SceneState& s, const MatrixR4& projection, int x, int y, int width, int height);

// The point the equation is evaluated at: the mesh's, or off the mesh the
// exact sphere's.
VectorR3 ProbedPoint(const ProbePoint& probe);
// The normal the shader gets there in a view: the face's when the view
// draws the surface by its faces, else the one interpolated (or off the
// mesh the exact sphere's).
VectorR3 ShadedNormal(const ProbePoint& probe, bool flat);

// The surface's name for the block: "sphere 3 (green)", "sphere 0 (light
// 1)", "the cube", "the floor"; "" for none.
std::string ProbeSurfaceName(const ProbePoint& probe);

// The lighting equation at the probed point, for the lights in use, with
// the point and normal above; empty (no lights, zero total) when nothing
// was hit. The state is the scene's (its global settings, its faceting),
// or the view of a comparison's side the pixel lies on.
LightingAtPoint ExplainProbePoint(SceneState& s, const ProbePoint& probe);
LightingAtPoint ExplainProbePoint(SceneState& s, const phGlobal& global, const ProbePoint& probe);
LightingAtPoint ExplainProbePoint(SceneState& s, const SceneView& view, const ProbePoint& probe);

// What the Gouraud program draws at the probed pixel: the equation at each
// corner of the mesh's triangle, clamped as the vertex shader returns it,
// blended by the corners' weights; under flat shading with the face's
// normal at every corner. Zero off the mesh.
VectorR3 GouraudBlendAtProbe(SceneState& s, const phGlobal& global, const ProbePoint& probe);
VectorR3 GouraudBlendAtProbe(SceneState& s, const SceneView& view, const ProbePoint& probe);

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
