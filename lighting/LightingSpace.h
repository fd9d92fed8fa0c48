// The space the lighting is computed in. In the display's values (the
// start) the colours go to the shaders as they are written and the shaders'
// result is the pixel. In linear light the colours are taken as sRGB and
// decoded before upload, the shaders compute as ever, and the scene encodes
// their result to sRGB as it writes it. The equation is linear in the
// lights' colours, the global ambient and the emissive colours, so an
// exposure scales just those, before upload, and the shaders' clamp acts
// after it, as a sensor's does.
#pragma once

#include "lighting/DurEdodu.h"

// The sRGB transfer curve, each way, for a value held to [0, 1]: exactly 0
// and 1 at the ends, linear near black, a power of 2.4 above it.
double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);

struct LightingSpace {
    bool linear = false;
    double exposure = 1.0;

    // Colours go up as they are written: the start's space, no exposure.
    bool AsWritten() const { return !linear && exposure == 1.0; }
};

// A record as it is uploaded in the space: its colours decoded when linear,
// and the light's colours, the global ambient and the emissive colour times
// the exposure. Everything else is the record's own.
phGlobal InLightingSpace(const phGlobal& global, const LightingSpace& space);
phLight InLightingSpace(const phLight& light, const LightingSpace& space);
phMaterial InLightingSpace(const phMaterial& material, const LightingSpace& space);
