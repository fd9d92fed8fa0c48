// The probe's plots as numbers: an input equal in everything the curves
// read compares the same (nothing is built again), a change in any one of
// them does not; and the plots built are the plot layer's own curves for
// that input, the probe's marks only while the probe stands on a sphere.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lab/ProbePlots.h"

namespace {

// Builds the input both tests start from. Lights and marks pair by index, so marks[0] belongs to
// the spot and marks[1] to the sun. N and L are unit vectors (0.36 + 0.64 = 1), while V is left at
// a squared length of 1.05.
ProbePlotsInput TwoLights() {
    ProbePlotsInput in;
    in.probed = true;
    in.lobe.N = {0.0, 0.0, 1.0};
    in.lobe.L = {-0.6, 0.0, 0.8};
    in.lobe.V = {0.1, 0.2, 1.0};
    in.lobe.exponent = 50.0f;
    phLight spot;
    spot.IsEnabled = true;
    spot.Position = {5.0, 0.0, -10.0};
    spot.SpotCosCutoff = 0.9f;
    spot.SpotExponent = 4.0f;
    // Copied after the spot's cone is set, so the sun keeps cut-off 0.9 and exponent 4 and has a
    // spot curve of its own to mark.
    phLight sun = spot;
    sun.IsDirectional = true;
    sun.Position = {0.0, -1.0, 0.0};
    in.lights = {spot, sun};
    // The sun's distance is empty rather than zero, which is what leaves its attenuation plot
    // without a mark. Its 40 degrees lie outside the cone, as acos(0.9) is about 26, and are
    // marked all the same.
    in.marks = {FalloffMarks{3.5, 12.0}, FalloffMarks{std::nullopt, 40.0}};
    return in;
}

TEST(ProbePlotsInputTest, EveryValueTheCurvesReadCountsAndNothingElse) {
    const ProbePlotsInput base = TwoLights();
    EXPECT_TRUE(SameProbePlotsInput(base, base));
    // No curve reads a colour, nor a light's place but through the marks.
    ProbePlotsInput colour = base;
    colour.lights[0].DiffuseColor = {1.0, 0.0, 0.0};
    colour.lights[1].Position = {0.0, 0.0, -1.0};
    EXPECT_TRUE(SameProbePlotsInput(base, colour));

    // Each entry alters one value the curves depend on, so a failure names the value the
    // comparison misses. The normal moves by only 1e-9: the comparison has to be exact, with no
    // tolerance.
    const std::vector<std::pair<std::string, std::function<void(ProbePlotsInput*)>>> changes = {
        {"probe gone", [](ProbePlotsInput* in) { in->probed = false; }},
        {"lobe's light", [](ProbePlotsInput* in) { in->lobeLight = 1; }},
        {"exponent", [](ProbePlotsInput* in) { in->lobe.exponent = 51.0f; }},
        {"model", [](ProbePlotsInput* in) { in->lobe.halfway = true; }},
        {"normal", [](ProbePlotsInput* in) { in->lobe.N.x = 1.0e-9; }},
        {"light direction", [](ProbePlotsInput* in) { in->lobe.L.z = 0.81; }},
        {"viewer", [](ProbePlotsInput* in) { in->lobe.V.y = 0.25; }},
        {"constant", [](ProbePlotsInput* in) { in->lights[1].ConstantAttenuation = 2.0f; }},
        {"linear", [](ProbePlotsInput* in) { in->lights[0].LinearAttenuation = 0.1f; }},
        {"quadratic", [](ProbePlotsInput* in) { in->lights[0].QuadraticAttenuation = 0.01f; }},
        {"cut-off", [](ProbePlotsInput* in) { in->lights[0].SpotCosCutoff = 0.8f; }},
        {"spot exponent", [](ProbePlotsInput* in) { in->lights[1].SpotExponent = 8.0f; }},
        {"a light more", [](ProbePlotsInput* in) {
             in->lights.push_back(in->lights[0]);
             // The marks grow along with the lights to keep one entry per light, so this case is a
             // longer input and not a mismatched one.
             in->marks.push_back(in->marks[0]);
         }},
        {"distance", [](ProbePlotsInput* in) { in->marks[0].distance = 3.25; }},
        {"angle", [](ProbePlotsInput* in) { in->marks[1].angleDegrees = 41.0; }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh copy each time, so that one change cannot hide behind an earlier one.
        ProbePlotsInput changed = base;
        change(&changed);
        EXPECT_FALSE(SameProbePlotsInput(base, changed)) << what;
        // Asked both ways round because a comparison that walks one side's lights could overlook
        // the third light on the other.
        EXPECT_FALSE(SameProbePlotsInput(changed, base)) << what;
    }
}

// Compares title, points and mark positions exactly, since both plots should come from the same
// computation on the same input. A failed ASSERT leaves only this helper; the calling test goes
// on.
void ExpectSamePoints(const Plot& a, const Plot& b) {
    EXPECT_EQ(a.title, b.title);
    ASSERT_EQ(a.series.size(), b.series.size());
    for (std::size_t i = 0; i < a.series.size(); i++) {
        // Equal sizes are asserted before the loop, which indexes both plots by the first one's
        // count.
        ASSERT_EQ(a.series[i].points.size(), b.series[i].points.size()) << a.title;
        for (std::size_t k = 0; k < a.series[i].points.size(); k++) {
            ASSERT_EQ(a.series[i].points[k].x, b.series[i].points[k].x) << a.title << " " << k;
            ASSERT_EQ(a.series[i].points[k].y, b.series[i].points[k].y) << a.title << " " << k;
        }
    }
    ASSERT_EQ(a.marks.size(), b.marks.size()) << a.title;
    for (std::size_t i = 0; i < a.marks.size(); i++) {
        EXPECT_EQ(a.marks[i].at.x, b.marks[i].at.x) << a.title;
        EXPECT_EQ(a.marks[i].at.y, b.marks[i].at.y) << a.title;
    }
}

TEST(ProbePlotsTest, TheLayersCurvesForTheInputWithTheProbesMarks) {
    for (const bool probed : {true, false}) {
        SCOPED_TRACE(probed ? "probed" : "no probe");
        // The marks stay filled in when probed is false, so their absence from the plots must come
        // from the flag and not from an empty input.
        ProbePlotsInput in = TwoLights();
        in.probed = probed;
        const ProbePlots plots = BuildProbePlots(in);
        EXPECT_EQ(probed, plots.probed);
        EXPECT_TRUE(SameProbePlotsInput(in, plots.input));
        if (probed) {
            const LobePlots lobe = BuildLobePlots(in.lobe);
            ExpectSamePoints(lobe.cartesian, plots.lobe.cartesian);
            ExpectSamePoints(lobe.polar, plots.lobe.polar);
        } else {
            EXPECT_TRUE(plots.lobe.cartesian.series.empty());
        }
        ASSERT_EQ(2u, plots.attenuation.size());
        ASSERT_EQ(2u, plots.spot.size());
        for (int i = 0; i < 2; i++) {
            // Without a probe the expected plots are built with empty marks: the falloff curves
            // themselves must still be there, unlike the lobe's.
            const FalloffMarks marks = probed ? in.marks[i] : FalloffMarks();
            ExpectSamePoints(BuildAttenuationPlot(in.lights[i], i, marks.distance), plots.attenuation[i]);
            ExpectSamePoints(BuildSpotPlot(in.lights[i], i, marks.angleDegrees), plots.spot[i]);
        }
        // The directional light has no distance to mark; the spot's angle is.
        EXPECT_EQ(probed ? 1u : 0u, plots.attenuation[0].marks.size());
        EXPECT_EQ(0u, plots.attenuation[1].marks.size());
        EXPECT_EQ(probed ? 1u : 0u, plots.spot[1].marks.size());
    }
}

}  // namespace
