// The lighting plots against values worked out apart from the lighting
// equation: the lobes' half-widths from the closed forms of (cos a)^n,
// the lobes point by point from the angles alone, attenuation and spot
// factors from hand-computed numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/LightingPlots.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Directions in the plane y = 0, by their angle from N = +z towards +x.
VectorR3 At(double degrees) { return {std::sin(degrees * kDegree), 0.0, std::cos(degrees * kDegree)}; }

// L 45 degrees off N on the negative side, so that R lies at +45.
LobeInput Lobe(float exponent, bool halfway, double viewDegrees = 0.0) {
    LobeInput in;
    in.N = {0.0, 0.0, 1.0};
    in.L = At(-45.0);
    in.V = At(viewDegrees);
    in.exponent = exponent;
    in.halfway = halfway;
    return in;
}

// Where the curve, walking from the sample at x = from in the direction
// step (+1 or -1), first falls below level: the crossing by linear
// interpolation between the two samples around it; NAN if it never does.
double Crossing(const PlotSeries& s, double from, int step, double level) {
    int i = 0;
    while (i < static_cast<int>(s.points.size()) && std::fabs(s.points[i].x - from) > 1.0e-9) {
        i++;
    }
    for (int j = i + step; j >= 0 && j < static_cast<int>(s.points.size()); j += step) {
        const PlotPoint& a = s.points[j - step];
        const PlotPoint& b = s.points[j];
        if (b.y < level) {
            return a.x + (b.x - a.x) * (a.y - level) / (a.y - b.y);
        }
    }
    return NAN;
}

struct HalfWidthCase {
    bool halfway;
    float exponent;
    double halfWidth;  // degrees, either side of the peak
};

TEST(LobePlotTest, HalfWidthsFollowTheClosedForms) {
    // (cos a)^n falls to 1/2 at a = acos(0.5^(1/n)); Phong's term is that
    // of V's angle from R. Blinn-Phong's is that of H's angle from N, and H
    // turns half as fast as V, so its half-width in V is twice as wide.
    auto phong = [](double n) { return std::acos(std::pow(0.5, 1.0 / n)) / kDegree; };
    const HalfWidthCase cases[] = {
        {false, 1.0f, 60.0},  {false, 10.0f, phong(10.0)}, {false, 100.0f, phong(100.0)},
        {true, 1.0f, 120.0},  {true, 10.0f, 2.0 * phong(10.0)}, {true, 100.0f, 2.0 * phong(100.0)},
    };
    double last[2] = {1.0e9, 1.0e9};
    for (const HalfWidthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.halfway ? "Blinn-Phong" : "Phong") << " n = " << c.exponent);
        const LobePlots plots = BuildLobePlots(Lobe(c.exponent, c.halfway));
        const PlotSeries& s = plots.cartesian.series[c.halfway ? 1 : 0];
        ASSERT_EQ(s.points.size(), static_cast<size_t>(kLobeSamples));
        // Both peak at the mirror direction, 45 degrees, with the value 1.
        const double left = Crossing(s, 45.0, -1, 0.5);
        const double right = Crossing(s, 45.0, +1, 0.5);
        int sides = 0;
        for (const double crossing : {left, right}) {
            if (!std::isnan(crossing)) {
                EXPECT_NEAR(std::fabs(crossing - 45.0), c.halfWidth, 0.02);
                sides++;
            }
        }
        // A side is out of view only where the closed form puts it past 90.
        EXPECT_EQ(sides, (45.0 - c.halfWidth >= -90.0) + (45.0 + c.halfWidth <= 90.0));
        EXPECT_GE(sides, 1);
        // A larger exponent narrows the lobe.
        EXPECT_LT(std::fabs(45.0 - left), last[c.halfway]);
        last[c.halfway] = std::fabs(45.0 - left);
    }
}

TEST(LobePlotTest, EveryPointMatchesItsAngleInBothForms) {
    for (const float n : {1.0f, 10.0f, 100.0f}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        const LobePlots plots = BuildLobePlots(Lobe(n, false));
        ASSERT_EQ(plots.cartesian.series.size(), 3u);
        ASSERT_EQ(plots.polar.series.size(), 3u);
        for (size_t i = 0; i < static_cast<size_t>(kLobeSamples); i++) {
            const double a = plots.cartesian.series[0].points[i].x;
            ASSERT_NEAR(a, -90.0 + 180.0 * i / (kLobeSamples - 1), 1.0e-9);
            const double expected[3] = {
                std::pow(std::max(std::cos((a - 45.0) * kDegree), 0.0), n),  // R at +45
                std::pow(std::cos((a - 45.0) / 2.0 * kDegree), n),          // H halfway from -45
                std::max(std::cos(a * kDegree), 0.0),                       // the cosine lobe
            };
            for (int k = 0; k < 3; k++) {
                const PlotPoint& c = plots.cartesian.series[k].points[i];
                const PlotPoint& p = plots.polar.series[k].points[i];
                EXPECT_NEAR(c.y, expected[k], 1.0e-6) << "series " << k << " at " << a;
                EXPECT_NEAR(p.x, expected[k] * std::sin(a * kDegree), 1.0e-6) << "series " << k << " at " << a;
                EXPECT_NEAR(p.y, expected[k] * std::cos(a * kDegree), 1.0e-6) << "series " << k << " at " << a;
            }
        }
    }
}

TEST(LobePlotTest, MarksVOnTheCurrentModelAndLOnTheDiffuseLobe) {
    struct Case {
        bool halfway;
        VectorR3 V;
        double angle;  // of V in the plane
        double value;  // the term at the true V
    };
    // R = (sin 45, 0, cos 45), H from L and V; V off the plane keeps the
    // angle of its projection and the term of the true direction.
    const VectorR3 off = Normalized({std::sin(20.0 * kDegree), 0.5, std::cos(20.0 * kDegree)});
    const VectorR3 R = At(45.0);
    const VectorR3 H = Normalized(Add(At(-45.0), off));
    const Case cases[] = {
        {false, At(20.0), 20.0, std::pow(std::cos(25.0 * kDegree), 8.0)},
        {true, At(20.0), 20.0, std::pow(std::cos(12.5 * kDegree), 8.0)},
        {false, off, 20.0, std::pow(Dot(R, off), 8.0)},
        {true, off, 20.0, std::pow(H.z, 8.0)},
    };
    for (const Case& c : cases) {
        LobeInput in = Lobe(8.0f, c.halfway);
        in.V = c.V;
        const LobePlots plots = BuildLobePlots(in);
        EXPECT_EQ(plots.cartesian.series[0].emphasised, !c.halfway);
        EXPECT_EQ(plots.cartesian.series[1].emphasised, c.halfway);
        EXPECT_FALSE(plots.cartesian.series[2].emphasised);
        for (const Plot* plot : {&plots.cartesian, &plots.polar}) {
            ASSERT_EQ(plot->marks.size(), 2u);
            const PlotMark& v = plot->marks[0];
            const PlotMark& l = plot->marks[1];
            EXPECT_EQ(v.series, c.halfway ? 1 : 0);
            EXPECT_EQ(l.series, 2);
            const bool polar = plot->form == PlotForm::kPolar;
            const double vx = polar ? c.value * std::sin(c.angle * kDegree) : c.angle;
            const double vy = polar ? c.value * std::cos(c.angle * kDegree) : c.value;
            EXPECT_NEAR(v.at.x, vx, 1.0e-6);
            EXPECT_NEAR(v.at.y, vy, 1.0e-6);
            const double half = std::sqrt(0.5);
            EXPECT_NEAR(l.at.x, polar ? -half * half : -45.0, 1.0e-6);
            EXPECT_NEAR(l.at.y, polar ? half * half : half, 1.0e-6);
        }
    }
}

TEST(LobePlotTest, PlaneComesFromVWhenLLiesAlongN) {
    LobeInput in = Lobe(4.0f, false);
    in.L = {0.0, 0.0, 2.0};  // any length
    in.V = {0.0, std::sin(30.0 * kDegree), std::cos(30.0 * kDegree)};
    const LobePlots plots = BuildLobePlots(in);
    EXPECT_NEAR(plots.cartesian.marks[0].at.x, 30.0, 1.0e-9);
    EXPECT_NEAR(plots.cartesian.marks[0].at.y, std::pow(std::cos(30.0 * kDegree), 4.0), 1.0e-6);
    // R is N itself: the lobe is symmetric about 0, where it peaks.
    const PlotSeries& s = plots.cartesian.series[0];
    EXPECT_NEAR(s.points[kLobeSamples / 2].y, 1.0, 1.0e-12);
    EXPECT_NEAR(Crossing(s, 0.0, -1, 0.5), -Crossing(s, 0.0, +1, 0.5), 1.0e-9);
}

TEST(LobePlotTest, LightBehindTheSurfaceGivesNoSpecularAnywhere) {
    LobeInput in = Lobe(10.0f, false);
    in.L = At(-120.0);
    const LobePlots plots = BuildLobePlots(in);
    for (int k = 0; k < 2; k++) {
        for (const PlotPoint& p : plots.cartesian.series[k].points) {
            ASSERT_EQ(p.y, 0.0) << "series " << k << " at " << p.x;
        }
    }
    EXPECT_EQ(plots.cartesian.marks[1].at.y, 0.0);  // N.L < 0: no diffuse either
}

phLight Attenuated(float c, float l, float q) {
    phLight light;
    light.ConstantAttenuation = c;
    light.LinearAttenuation = l;
    light.QuadraticAttenuation = q;
    return light;
}

// The point of a series at x, which must be one of its samples.
double ValueAt(const PlotSeries& s, double x) {
    for (const PlotPoint& p : s.points) {
        if (std::fabs(p.x - x) < 1.0e-9) {
            return p.y;
        }
    }
    ADD_FAILURE() << "no sample at " << x;
    return NAN;
}

TEST(FalloffPlotTest, AttenuationAtChosenDistances) {
    struct Case {
        float c, l, q;
        double d;
        double expected;  // by hand
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 3.0, 1.0},           {1.0f, 0.5f, 0.25f, 2.0, 1.0 / 3.0},
        {0.5f, 0.0f, 0.125f, 4.0, 0.4},         {2.0f, 1.0f, 0.0f, 6.0, 0.125},
        {0.0f, 0.0f, 1.0f, 5.0, 0.04},          {0.25f, 0.25f, 0.0f, 0.0, 4.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "C " << k.c << " L " << k.l << " Q " << k.q << " d " << k.d);
        // The flags do not matter: the curve shows what the constants do.
        const Plot plot = BuildAttenuationPlot(Attenuated(k.c, k.l, k.q), 2, k.d);
        ASSERT_EQ(plot.series.size(), 1u);
        const PlotSeries& s = plot.series[0];
        ASSERT_EQ(s.points.size(), static_cast<size_t>(kAttenuationSamples));
        EXPECT_EQ(s.points.front().x, 0.0);
        EXPECT_EQ(s.points.back().x, 10.0);
        EXPECT_NEAR(ValueAt(s, k.d), k.expected, 1.0e-12 * k.expected);
        ASSERT_EQ(plot.marks.size(), 1u);
        EXPECT_EQ(plot.marks[0].at.x, k.d);
        EXPECT_NEAR(plot.marks[0].at.y, k.expected, 1.0e-12 * k.expected);
        EXPECT_EQ(plot.marks[0].series, 0);
        for (size_t i = 1; i < s.points.size(); i++) {
            ASSERT_LE(s.points[i].y, s.points[i - 1].y) << "at " << s.points[i].x;
        }
        EXPECT_EQ(plot.title.find("Light 3:"), 0u);
    }
}

TEST(FalloffPlotTest, AttenuationRangeReachesPastAFarMarkAndAxisStopsAtTen) {
    const Plot far = BuildAttenuationPlot(Attenuated(1.0f, 0.0f, 0.0f), 0, 20.0);
    EXPECT_EQ(far.x.max, 25.0);
    EXPECT_EQ(far.series[0].points.back().x, 25.0);
    EXPECT_EQ(far.y.max, 1.0);
    const Plot none = BuildAttenuationPlot(Attenuated(0.0f, 0.0f, 1.0f), 0, std::nullopt);
    EXPECT_TRUE(none.marks.empty());
    EXPECT_EQ(none.y.max, 10.0);
    EXPECT_NEAR(ValueAt(none.series[0], 2.0), 0.25, 1.0e-12);
}

phLight Spot(double cutoffDegrees, float exponent) {
    phLight light;
    light.IsSpotLight = true;
    light.SpotDirection = {0.0, -2.0, 0.0};  // any axis, any length
    light.SpotCosCutoff = static_cast<float>(std::cos(cutoffDegrees * kDegree));
    light.SpotExponent = exponent;
    return light;
}

TEST(FalloffPlotTest, SpotFactorInsideAtAndBeyondTheCutoff) {
    struct Case {
        double cutoff;
        float exponent;
        double edge;        // the factor just inside the cut-off, by hand
        double markAngle;
        double markValue;   // (cos a)^e inside, 0 outside
    };
    const Case cases[] = {
        {30.0, 2.0f, 0.75, 20.0, std::pow(std::cos(20.0 * kDegree), 2.0)},
        {45.0, 10.0f, 1.0 / 32.0, 40.0, std::pow(std::cos(40.0 * kDegree), 10.0)},
        {60.0, 1.0f, 0.5, 61.0, 0.0},
        {60.0, 0.0f, 1.0, 59.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut-off " << c.cutoff << " exponent " << c.exponent);
        const Plot plot = BuildSpotPlot(Spot(c.cutoff, c.exponent), 0, c.markAngle);
        ASSERT_EQ(plot.series.size(), 1u);
        const std::vector<PlotPoint>& p = plot.series[0].points;
        EXPECT_EQ(plot.x.max, 90.0);
        EXPECT_EQ(p.front().x, 0.0);
        EXPECT_EQ(p.front().y, 1.0);
        EXPECT_EQ(p.back().x, 90.0);
        size_t edge = 0;
        while (edge + 1 < p.size() && !(p[edge].x == p[edge + 1].x)) {
            edge++;
        }
        ASSERT_LT(edge + 1, p.size()) << "no edge";
        const double cutoff = std::acos(static_cast<double>(static_cast<float>(std::cos(c.cutoff * kDegree)))) / kDegree;
        EXPECT_NEAR(p[edge].x, cutoff, 1.0e-9);
        EXPECT_NEAR(p[edge].y, c.edge, 1.0e-6 * c.edge);
        EXPECT_EQ(p[edge + 1].y, 0.0);
        for (size_t i = 0; i < p.size(); i++) {
            if (i > 0) {
                ASSERT_GE(p[i].x, p[i - 1].x);
            }
            if (p[i].x > cutoff) {
                ASSERT_EQ(p[i].y, 0.0) << "outside the cone at " << p[i].x;
            } else if (i != edge + 1) {
                ASSERT_NEAR(p[i].y, std::pow(std::cos(p[i].x * kDegree), c.exponent), 1.0e-6)
                    << "inside the cone at " << p[i].x;
            }
        }
        ASSERT_EQ(plot.marks.size(), 1u);
        EXPECT_EQ(plot.marks[0].at.x, c.markAngle);
        EXPECT_NEAR(plot.marks[0].at.y, c.markValue, 1.0e-6);
    }
}

TEST(FalloffPlotTest, SpotRangeCoversAConeWiderThanAHalfSpace) {
    const Plot wide = BuildSpotPlot(Spot(120.0, 1.0f), 0, std::nullopt);
    EXPECT_EQ(wide.x.max, 180.0);
    EXPECT_TRUE(wide.marks.empty());
    // cos a is negative past 90 degrees and the factor (cos a)^e clamps it to 0.
    EXPECT_EQ(ValueAt(wide.series[0], 100.0), 0.0);
    EXPECT_NEAR(ValueAt(wide.series[0], 60.0), 0.5, 1.0e-9);
}

TEST(ProbeMarksTest, DistanceAndAngleOfThePoint) {
    phLight light = Spot(40.0, 1.0f);
    light.Position = {1.0, 1.0, -2.0};
    light.SpotDirection = {2.0, 0.0, 0.0};
    // P lies 3 along the axis and 4 across it from the light.
    const FalloffMarks marks = FalloffMarksAt(light, {4.0, 5.0, -2.0});
    ASSERT_TRUE(marks.distance.has_value());
    EXPECT_NEAR(*marks.distance, 5.0, 1.0e-12);
    ASSERT_TRUE(marks.angleDegrees.has_value());
    EXPECT_NEAR(*marks.angleDegrees, std::atan2(4.0, 3.0) / kDegree, 1.0e-9);
    // A directional light has no distance; its angle is its travel's.
    light.IsDirectional = true;
    light.Position = At(30.0);
    light.SpotDirection = {0.0, 0.0, 1.0};
    const FalloffMarks far = FalloffMarksAt(light, {4.0, 5.0, -2.0});
    EXPECT_FALSE(far.distance.has_value());
    EXPECT_NEAR(*far.angleDegrees, 30.0, 1.0e-9);
}

TEST(ProbeMarksTest, MarksAreTheProbesOwnNumbers) {
    struct Case {
        bool attenuated, spot, directional, localViewer, halfway;
    };
    const Case cases[] = {
        {true, true, false, true, false},
        {true, false, false, false, true},
        {false, true, false, false, false},
        {false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attenuated << c.spot << c.directional << c.localViewer << c.halfway);
        phGlobal global;
        global.NumLights = 1;
        global.LocalViewer = c.localViewer;
        global.UseHalfwayVector = c.halfway;
        phLight light;
        light.IsEnabled = true;
        light.IsAttenuated = c.attenuated;
        light.IsSpotLight = c.spot;
        light.IsDirectional = c.directional;
        light.Position = c.directional ? Normalized({-0.3, -0.2, -1.0}) : VectorR3{-1.5, 2.0, 3.0};
        light.DiffuseColor = light.SpecularColor = {1.0, 1.0, 1.0};
        light.SpotDirection = {0.4, -0.5, -1.0};
        light.SpotCosCutoff = 0.5f;
        light.SpotExponent = 3.0f;
        light.ConstantAttenuation = 0.5f;
        light.LinearAttenuation = 0.25f;
        light.QuadraticAttenuation = 0.0625f;
        phMaterial material;
        material.DiffuseColor = material.SpecularColor = {1.0, 1.0, 1.0};
        material.SpecularExponent = 12.0f;
        const VectorR3 P{-0.5, 0.25, -1.0};
        const phLight* lights[1] = {&light};
        const LightingAtPoint at = EvaluateLighting(global, lights, 1, material, P, {-0.2, 0.6, 1.0});
        ASSERT_EQ(at.lights.size(), 1u);
        const LightTerm& t = at.lights[0];
        ASSERT_GT(t.NdotL, 0.0);
        ASSERT_GT(t.specular.x, 0.0) << "a case that shows the specular term";

        const FalloffMarks marks = FalloffMarksAt(light, P);
        if (c.attenuated) {
            const Plot plot = BuildAttenuationPlot(light, 0, marks.distance);
            ASSERT_EQ(plot.marks.size(), 1u);
            EXPECT_NEAR(plot.marks[0].at.y, t.attenuation, 1.0e-12);
        }
        if (c.spot) {
            const Plot plot = BuildSpotPlot(light, 0, marks.angleDegrees);
            ASSERT_EQ(plot.marks.size(), 1u);
            EXPECT_NEAR(plot.marks[0].at.y, t.spot, 1.0e-9);
        }
        const LobePlots lobe = BuildLobePlots(LobeInputAt(at, 0, material.SpecularExponent));
        EXPECT_EQ(lobe.cartesian.series[1].emphasised, c.halfway);
        const double factor = t.attenuation * t.spot;
        EXPECT_NEAR(lobe.cartesian.marks[0].at.y * factor, t.specular.x, 1.0e-12);
        EXPECT_NEAR(lobe.cartesian.marks[1].at.y * factor, t.diffuse.x, 1.0e-12);
    }
}

}  // namespace
