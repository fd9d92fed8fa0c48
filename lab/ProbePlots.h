// The plots of the lighting at the probe, as numbers: the specular lobe at
// the probed point for one of its lights, and every light's attenuation
// and spot falloff with the probe's distance and angle marked. The panel
// draws them and saves them; they are built again only when what they show
// changes (the probe's point, the exponent, a light, the specular model),
// never merely because a frame was drawn.
#pragma once

#include <vector>

#include "lighting/DurEdodu.h"
#include "plot/LightingPlots.h"
#include "plot/Plot.h"

// Everything the curves are made from. Two inputs that compare equal give
// the same plots.
struct ProbePlotsInput {
    bool probed = false;  // the probe stands on a sphere: the lobe and the marks exist
    int lobeLight = 0;    // the light whose plane of incidence the lobe lies in
    LobeInput lobe;
    std::vector<phLight> lights;  // the lights in use, in eye space as the last frame placed them
    std::vector<FalloffMarks> marks;  // the probe's place on each one's curves
};
bool SameProbePlotsInput(const ProbePlotsInput& a, const ProbePlotsInput& b);

// The input for the scene as it stands and the probe as the last frame
// found it, the lobe for light lobeLight (held to the lights in use).
ProbePlotsInput ProbePlotsInputNow(int lobeLight);

struct ProbePlots {
    ProbePlotsInput input;  // what they were built from
    bool probed = false;
    LobePlots lobe;                 // only while probed
    std::vector<Plot> attenuation;  // one for each light in use
    std::vector<Plot> spot;
    unsigned builds = 0;  // how many times they were built: each change adds one
};
ProbePlots BuildProbePlots(const ProbePlotsInput& input);

// The plots for the state now, built again only when its input differs
// from the one they were built from.
const ProbePlots& CurrentProbePlots(int lobeLight);
