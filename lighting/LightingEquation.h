// The lighting equation of DurEdodu.glsl's calcPhongLighting, on the host in
// double precision, term by term: what a point of a surface receives from
// each light, and why. The shaders compute only the sum; this keeps every
// vector and factor on the way to it, so that a point's colour can be
// explained with its numbers, and so that the shaders can be checked
// against it.
//
// Everything is in eye space, as the shaders see it: P the point, N its
// normal (any length; it is normalised), the lights' records as uploaded.
// The same guards as the shaders' keep every step defined for any record.
#pragma once

#include <vector>

#include "lighting/DurEdodu.h"

// One light's part in the equation at a point.
struct LightTerm {
    int index = 0;         // the light's number, 0 for the first
    bool enabled = false;  // a light switched off adds nothing; the rest is zero
    VectorR3 L;            // unit vector from the point towards the light
    // The specular term's vector and dot product: R, the reflection of L
    // about N, with R·V, or H, the halfway vector of L and V, with N·H.
    VectorR3 reflectedOrHalfway;
    double NdotL = 0.0;
    double specularDot = 0.0;  // R·V or N·H, at least 0
    double attenuation = 1.0;  // 1 / (C + L d + Q d²) when attenuated, else 1
    double spot = 1.0;         // 0 outside a spot's cone, else (cos angle)^exponent; 1 for no spot
    // The light's three contributions, attenuation and spot applied.
    VectorR3 ambient;
    VectorR3 diffuse;
    VectorR3 specular;
};

struct LightingAtPoint {
    VectorR3 N;  // the unit normal
    VectorR3 V;  // unit vector towards the viewer: -P normalised, or +z for an infinite viewer
    bool halfway = false;    // the specular term uses H and N·H rather than R and R·V
    VectorR3 emissive;       // the material's own light, when enabled
    VectorR3 globalAmbient;  // the global ambient light times the material's ambient colour
    std::vector<LightTerm> lights;  // one for each light in use, 0 to NumLights - 1
    VectorR3 sum;    // every term added, before the clamp
    VectorR3 total;  // the colour the shader returns: the sum clamped to [0, 1]
};

// The equation at point P with normal N for the material and the first
// global.NumLights of lights (held to 0 ... phMaxLights and to count).
LightingAtPoint EvaluateLighting(const phGlobal& global, const phLight* const* lights, int count,
                                 const phMaterial& material, const VectorR3& P, const VectorR3& N);
