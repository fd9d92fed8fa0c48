// The lighting plots: what a point's numbers look like as curves. The
// specular lobe at a point, Phong's and Blinn-Phong's side by side with the
// diffuse cosine lobe; a light's attenuation against distance; a spot's
// factor against the angle from its axis. Every value on a curve comes from
// the lighting module's host equation (LightingEquation.h), the one the
// probe prints and the shaders are tested against, so a marked point is
// exactly the probe's number.
//
// Sample counts keep the curves smooth at the narrowest lobe the lab offers
// (exponent 256, a half-width near 4 degrees) yet cheap enough to rebuild on
// every change of the exponent.
#pragma once

#include <optional>

#include "lighting/DurEdodu.h"
#include "lighting/LightingEquation.h"
#include "plot/Plot.h"

// What the lobe is drawn for, in eye space as the probe has it (any length;
// each is normalised): the normal, the direction to the light and to the
// viewer, the material's exponent, and which specular model the picture
// uses now.
struct LobeInput {
    VectorR3 N{0.0, 0.0, 1.0};
    VectorR3 L{0.0, 0.0, 1.0};
    VectorR3 V{0.0, 0.0, 1.0};
    float exponent = 1.0f;
    bool halfway = false;  // Blinn-Phong's (N.H)^n rather than Phong's (R.V)^n
};

// The lobe in the plane of N and L. A direction there is its angle from N,
// positive away from L (so the mirror direction R lies at +angle(L, N)); the
// viewing directions above the surface span -90 to 90 degrees.
//
// Cartesian: x the angle in degrees, y the term. Polar: a direction drawn
// at its angle, N upwards and L on the left, as long as the term.
// Series 0 is Phong's specular term against V's angle, series 1
// Blinn-Phong's, series 2 the diffuse term max(N.L, 0) against L's angle.
// Marks: V at its angle (of its projection on the plane, when it lies out
// of it) on the current model's curve, valued as the equation at the true V;
// L on the diffuse lobe.
struct LobePlots {
    Plot cartesian;
    Plot polar;
};
LobePlots BuildLobePlots(const LobeInput& input);

// The points on each lobe curve, from -90 to 90 degrees.
constexpr int kLobeSamples = 721;

// Light lightIndex's attenuation 1 / (C + L d + Q d^2) for its three
// constants, whatever its other flags, against the distance d from 0 to
// maxDistance (10, or past the mark if it lies further). The mark is the
// probe's distance, if given.
Plot BuildAttenuationPlot(const phLight& light, int lightIndex, std::optional<double> markedDistance,
                          double maxDistance = 10.0);
constexpr int kAttenuationSamples = 201;

// Light lightIndex's spot factor, for its cut-off and exponent, against the
// angle from its axis in degrees, from 0 to 90 (to 180 for a cone wider
// than a half-space). The factor falls to 0 at the cut-off: the curve holds
// two points there, the last value inside the cone and the 0 outside it.
// The mark is the probe's angle, if given.
Plot BuildSpotPlot(const phLight& light, int lightIndex, std::optional<double> markedAngleDegrees);
constexpr int kSpotSamplesPerDegree = 4;

// The plots' inputs at a point the equation explained (the probe's
// LightingAtPoint), for one of its lights: its N, L and V, the material's
// exponent and the specular model in use. A light out of range gives the
// point's N as L.
LobeInput LobeInputAt(const LightingAtPoint& at, int light, float exponent);

// Where the probe's point P (eye space) lies on a light's falloff curves:
// its distance from a positional light (none for a directional one) and
// its angle in degrees from the spot's axis, as the equation measures them.
struct FalloffMarks {
    std::optional<double> distance;
    std::optional<double> angleDegrees;
};
FalloffMarks FalloffMarksAt(const phLight& light, const VectorR3& P);
