// The probe's arrows, a small layer drawn over the scene: from the probed
// point, N, V, R (or H) and each light's L, with a light's cone as an
// outline when the light is a spot. Its program, vertex array and buffer
// are made when first needed and deleted with the scene; while the probe
// is off nothing of it exists and it makes no call.
#pragma once

#include "LightingEquation.h"
#include "Probe.h"

// The colours of the arrows, for a legend: N, V and R or H; each light's L
// and cone are drawn in the light's diffuse colour.
extern const float kProbeNormalColor[3];
extern const float kProbeViewColor[3];
extern const float kProbeReflectedColor[3];

// Draws the arrows of the probe at its point over what the frame holds,
// with the scene's projection. Nothing for a probe that hit no sphere.
void DrawProbeOverlay(const ProbePoint& probe, const LightingAtPoint& lighting);

// Deletes the layer's objects, if it made any; the scene's teardown runs it.
void DestroyProbeOverlay();
// Forgets them without a call, once they have ended with their context.
void ForgetProbeOverlay();
