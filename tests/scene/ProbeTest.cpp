// The probe's ray on the host: a window pixel of the orthographic view to
// the sphere and the point under it, for windows of several shapes. Each
// window below shows 100 pixels per unit, so every pixel's place in eye
// space can be read off: x = (X + 0.5 - width / 2) / 100, and y likewise,
// upwards.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/Probe.h"
#include "scene/Scene.h"

namespace {

// The scene as it starts, framed for a window the way the program frames
// it: the 11 units of the view's square across the shorter side.
void StartScene(SceneState* s, int width, int height) {
    SetStartValues(*s);
    const double wide = static_cast<double>(width) / height;
    const double xmax = wide > 1.0 ? kViewHalfSize * wide : kViewHalfSize;
    const double ymax = wide > 1.0 ? kViewHalfSize : kViewHalfSize / wide;
    s->projection.SetOrtho(-xmax, xmax, -ymax, ymax, kViewNear, kViewFar);
}

}  // namespace

TEST(ProbeTest, APixelFindsTheNearestSphereAndItsPoint) {
    const struct {
        const char* what;
        int width, height, x, y;
        int sphere;     // -1: nothing there
        double nx, ny;  // the normal's x and y; z follows
    } cases[] = {
        // The red sphere stands at (2.5, 0), the yellow at 60 degrees round.
        {"the red sphere's middle", 1100, 1100, 799, 549, 1, -0.005, 0.005},
        {"the scene's empty centre", 1100, 1100, 550, 550, -1, 0, 0},
        {"the red sphere's right rim", 1100, 1100, 899, 549, 1, 0.995, 0.005},
        {"just beyond that rim", 1100, 1100, 900, 549, -1, 0, 0},
        {"the light's own sphere at (5, 0)", 1100, 1100, 1049, 549, 0, -0.025, 0.025},
        {"the light's sphere, halfway out", 1100, 1100, 1059, 549, 0, 0.475, 0.025},
        {"the red sphere, wide window", 2200, 1100, 1349, 549, 1, -0.005, 0.005},
        {"the yellow sphere, tall window", 1100, 2200, 674, 883, 2, -0.005, -0.0001},
        {"above the yellow sphere, tall window", 1100, 2200, 674, 733, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SceneState s;
        StartScene(&s, c.width, c.height);
        const ProbePoint probe = FindProbePoint(s, c.x, c.y, c.width, c.height);
        ASSERT_EQ(c.sphere, probe.sphere) << c.what;
        EXPECT_EQ(c.sphere >= 0, probe.hit) << c.what;
        if (!probe.hit) {
            continue;
        }
        EXPECT_EQ(c.sphere == 0 ? 0 : -1, probe.light) << c.what;
        const double radius = c.sphere == 0 ? kLightSphereRadius : kRingSphereRadius;
        const double nz = std::sqrt(1.0 - c.nx * c.nx - c.ny * c.ny);
        EXPECT_NEAR(c.nx, probe.normal.x, 1e-3) << c.what;
        EXPECT_NEAR(c.ny, probe.normal.y, 1e-3) << c.what;
        EXPECT_NEAR(nz, probe.normal.z, 1e-3) << c.what;
        // The point lies on the sphere, on the side that faces the eye,
        // under the pixel's centre.
        EXPECT_NEAR((c.x + 0.5 - c.width / 2.0) / 100.0, probe.point.x, 1e-9) << c.what;
        EXPECT_NEAR((c.height / 2.0 - c.y - 0.5) / 100.0, probe.point.y, 1e-9) << c.what;
        EXPECT_NEAR(-kEyeDistance + radius * nz, probe.point.z, 1e-3) << c.what;
    }
}

TEST(ProbeTest, ALightSwitchedOffHasNoSphereToProbe) {
    SceneState s;
    StartScene(&s, 1100, 1100);
    s.sceneLight.IsEnabled = false;
    EXPECT_FALSE(FindProbePoint(s, 1049, 549, 1100, 1100).hit);
    // Without a projection yet, no pixel can be placed.
    SceneState unframed;
    SetStartValues(unframed);
    unframed.projection.m[0] = 0.0;
    EXPECT_FALSE(FindProbePoint(unframed, 799, 549, 1100, 1100).hit);
}

// With a single shape in the ring's place the ring is not drawn: the
// probe finds none of its spheres, and still finds the light's.
TEST(ProbeTest, ASingleShapeLeavesNoRingSphereToProbe) {
    SceneState s;
    StartScene(&s, 1100, 1100);
    s.shapes.shape = static_cast<int>(SceneShape::kCube);
    EXPECT_FALSE(FindProbePoint(s, 799, 549, 1100, 1100).hit) << "the red sphere's middle";
    EXPECT_EQ(0, FindProbePoint(s, 1049, 549, 1100, 1100).sphere) << "the light's own sphere";
    s.shapes.shape = static_cast<int>(SceneShape::kRing);
    EXPECT_EQ(1, FindProbePoint(s, 799, 549, 1100, 1100).sphere);
}
