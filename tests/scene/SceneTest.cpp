// The frame's host arithmetic: the light's step along its orbit and its
// place in eye space.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/Scene.h"
#include "tests/support/PlatformRuntime.h"

// The sums are compared bit for bit: one step adds 0.02, and 2 pi comes off only when the sum is
// greater than 2 pi, so 6.28 gives 6.30 and then 0.0168, while a sum equal to 2 pi stays.
TEST(SceneTest, TheLightStepsAndWraps) {
    const struct {
        double from, to;
    } cases[] = {
        {0.0, 0.02},
        {6.28, 0.01681469282041359},  // 6.30, less 2 pi, in the same frame
        {6.263185307179587, 6.283185307179586},  // exactly 2 pi is not reduced
        {3.0, 3.02},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.to, AdvanceLightAngle(c.from)) << c.from;
    }
}

TEST(SceneTest, TheLightInEyeSpace) {
    MatrixR4 view;
    // Element 14 is the z translation, so the eye stands 6 units back. A positional light takes it
    // up (z = -6); a directional one gets the negated unit direction, which no translation may
    // touch (z = 0).
    view.m[14] = -6.0;
    const struct {
        const char* name;
        bool directional;
        double angle;
        double x, y, z;
    } cases[] = {
        {"positional at 0", false, 0.0, 5.0, 0.0, -6.0},
        {"directional at 0", true, 0.0, -1.0, -0.0, 0.0},
        {"positional at pi/2", false, 1.5707963267948966, 5 * LibraryCos(1.5707963267948966), 5.0, -6.0},
        {"directional at pi", true, 3.141592653589793, 1.0, -std::sin(3.141592653589793), 0.0},
    };
    for (const auto& c : cases) {
        phLight light;
        light.IsDirectional = c.directional;
        double lx = 0, ly = 0;
        PlaceLight(c.angle, view, &light, &lx, &ly);
        EXPECT_DOUBLE_EQ(c.x, light.Position.x) << c.name;
        // An absolute tolerance, because near pi the expected sine is about 1e-16, where a
        // comparison by units in the last place is too strict.
        EXPECT_NEAR(c.y, light.Position.y, 1e-15) << c.name;
        EXPECT_DOUBLE_EQ(c.z, light.Position.z) << c.name;
        EXPECT_EQ(c.directional, light.IsDirectional) << c.name << ": the mode is left as it is";
        EXPECT_DOUBLE_EQ(5 * std::cos(c.angle), lx) << c.name << ": the orbit point, in both modes";
        EXPECT_DOUBLE_EQ(5 * std::sin(c.angle), ly) << c.name;
    }
    // The first frame of a running animation.
    phLight light;
    // One step from 0 gives the angle 0.02: 5 cos 0.02 is 4.9990 and 5 sin 0.02 is 0.09999.
    double lx = 0, ly = 0;
    PlaceLight(AdvanceLightAngle(0.0), view, &light, &lx, &ly);
    EXPECT_NEAR(4.9990, lx, 1e-4);
    EXPECT_NEAR(0.09999, ly, 1e-5);
}
