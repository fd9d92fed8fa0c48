// What is drawn over the scene, a small layer of its own: the probe's
// arrows from the probed point, N, V, R (or H) and each light's L, with a
// light's cone as an outline when the light is a spot, and the labels of a
// comparison's two sides in a packaged font (stb_easy_font's letters of
// small quads), which needs nothing of the panel. Its program, vertex array
// and buffer are made when first needed and deleted with the scene; while
// neither the probe nor a comparison is on nothing of it exists and it
// makes no call.
#pragma once

#include "lighting/LightingEquation.h"
#include "scene/Probe.h"

// The colours of the arrows, for a legend: N, V and R or H; each light's L
// and cone are drawn in the light's diffuse colour.
extern const float kProbeNormalColor[3];
extern const float kProbeViewColor[3];
extern const float kProbeReflectedColor[3];

// Draws the arrows of the probe at its point over what the frame holds,
// with the scene's projection. Nothing for a probe that hit no sphere.
void DrawProbeOverlay(const ProbePoint& probe, const LightingAtPoint& lighting);

// Off the top view, where the lights' own spheres alone do not say where
// the lights go or point: the orbit they share as a thin grey circle, each
// spot light's cone as lines to the scene's centre's distance and each
// directional light as an arrow the way its light travels, in the light's
// colour, over the frame (camera.helpers hides them for pictures).
void DrawLightHelpers(SceneState& s);

// How far below the top of the picture a comparison's labels stand: their
// letters' top edge is kLabelMargin pixels below it, and their capitals
// are 14 pixels high, above the spheres.
constexpr int kLabelMargin = 6;

// Names the two sides of a comparison at the top of each, centred over it:
// box is the viewport (x, y, width, height), split the divider's x.
void DrawCompareLabels(const char* left, const char* right, const int box[4], int split);

// Deletes the layer's objects, if it made any; the scene's teardown runs it.
void DestroyProbeOverlay();
// Forgets them without a call, once they have ended with their context.
void ForgetProbeOverlay();
