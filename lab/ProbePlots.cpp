/*
 * Keeps one set of lighting plots and rebuilds it only when the data behind it changes. Each
 * request gathers a fresh input from the scene's lights and the probe, compares it field by field
 * with the input stored in the cached plots, and builds again on a difference. The cache is shared
 * by all callers, so a request for another light replaces what an earlier returned reference
 * shows.
 */
#include "lab/ProbePlots.h"

#include <algorithm>

#include "lab/Explain.h"
#include "scene/Lights.h"
#include "scene/Scene.h"

namespace {

bool SameVector(const VectorR3& a, const VectorR3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SameLobe(const LobeInput& a, const LobeInput& b) {
    return SameVector(a.N, b.N) && SameVector(a.L, b.L) && SameVector(a.V, b.V) && a.exponent == b.exponent &&
           a.halfway == b.halfway;
}

// What the falloff curves read of a light: its constants and its cone. Its
// place counts only through the probe's marks, so that a moving light
// rebuilds nothing while no probe is placed.
bool SameFalloff(const phLight& a, const phLight& b) {
    return a.ConstantAttenuation == b.ConstantAttenuation && a.LinearAttenuation == b.LinearAttenuation &&
           a.QuadraticAttenuation == b.QuadraticAttenuation && a.SpotCosCutoff == b.SpotCosCutoff &&
           a.SpotExponent == b.SpotExponent;
}

bool SameMarks(const FalloffMarks& a, const FalloffMarks& b) {
    return a.distance == b.distance && a.angleDegrees == b.angleDegrees;
}

ProbePlots plots;

}  // namespace

bool SameProbePlotsInput(const ProbePlotsInput& a, const ProbePlotsInput& b) {
    // The sizes are compared first because the loops below index b by a's length. Equality is
    // exact, so even the smallest change in a compared number means a rebuild.
    if (a.probed != b.probed || a.lobeLight != b.lobeLight || !SameLobe(a.lobe, b.lobe) ||
        a.lights.size() != b.lights.size() || a.marks.size() != b.marks.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.lights.size(); i++) {
        if (!SameFalloff(a.lights[i], b.lights[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.marks.size(); i++) {
        if (!SameMarks(a.marks[i], b.marks[i])) {
            return false;
        }
    }
    return true;
}

ProbePlotsInput ProbePlotsInputNow(int lobeLight) {
    ProbePlotsInput in;
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int count = PlaceLights(theScene, lx, ly, inUse);
    for (int i = 0; i < count; i++) {
        // Copied by value, so the cached input keeps the old numbers and a later change to the
        // light shows up in the comparison.
        in.lights.push_back(*inUse[i]);
    }
    // Held to 0..count - 1: with three lights, 5 becomes 2 and -1 becomes 0. With no lights it is
    // 0.
    in.lobeLight = count > 0 ? std::min(std::max(lobeLight, 0), count - 1) : 0;
    const ProbeFound& found = FoundByProbe();
    in.probed = found.point.hit;
    // Without a hit the lobe and marks keep their defaults, so where the probe missed cannot cause
    // a rebuild.
    if (!in.probed) {
        return in;
    }
    in.lobe = LobeInputAt(found.equation, in.lobeLight, found.point.material.SpecularExponent);
    const VectorR3 P = found.point.onMesh ? found.point.meshPoint : found.point.point;
    for (const phLight& light : in.lights) {
        in.marks.push_back(FalloffMarksAt(light, P));
    }
    return in;
}

ProbePlots BuildProbePlots(const ProbePlotsInput& input) {
    ProbePlots built;
    built.input = input;
    built.probed = input.probed;
    if (input.probed) {
        built.lobe = BuildLobePlots(input.lobe);
    }
    for (std::size_t i = 0; i < input.lights.size(); i++) {
        // The input has marks only while probed; otherwise default ones stand in, and marks[i] is
        // not touched.
        const FalloffMarks marks = input.probed ? input.marks[i] : FalloffMarks();
        const int index = static_cast<int>(i);
        built.attenuation.push_back(BuildAttenuationPlot(input.lights[i], index, marks.distance));
        built.spot.push_back(BuildSpotPlot(input.lights[i], index, marks.angleDegrees));
    }
    return built;
}

const ProbePlots& CurrentProbePlots(int lobeLight) {
    ProbePlotsInput now = ProbePlotsInputNow(lobeLight);
    // A default input can equal that of an unprobed scene without lights, so the zero count is
    // what forces the first build.
    if (plots.builds == 0 || !SameProbePlotsInput(now, plots.input)) {
        // BuildProbePlots returns a count of zero, so the running count is carried across the
        // assignment.
        const unsigned builds = plots.builds;
        plots = BuildProbePlots(now);
        plots.builds = builds + 1;
    }
    return plots;
}
