// The probe's ray on the host: a window pixel of the orthographic view to
// the sphere and the point under it, for windows of several shapes. Each
// window below shows 100 pixels per unit, so every pixel's place in eye
// space can be read off: x = (X + 0.5 - width / 2) / 100, and y likewise,
// upwards.
#include <gtest/gtest.h>

#include <cmath>

#include "math/ViewMatrices.h"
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
    // A headlight stands at the eye, where its sphere is not drawn.
    s.sceneLight.IsEnabled = true;
    EXPECT_EQ(0, FindProbePoint(s, 1049, 549, 1100, 1100).sphere);
    s.camera.headlight = true;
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

// Each surface drawn is found in either camera: a point of the world on it,
// through the camera to the pixel that shows it, is the probe's point there
// (within the half pixel between the point and the pixel's centre), on the
// surface named; a pixel of background finds none.
TEST(ProbeTest, EachSurfaceIsFoundUnderItsPixelInEveryView) {
    enum View { kTop, kPerspective, kOrthographic };
    const int size = 1100;
    const struct {
        const char* what;
        SceneShape shape;
        bool floor;
        View view;
        VectorR3 world;  // a point on the surface, in view
        ProbeSurface surface;  // kNone: the background
        int sphere;
    } cases[] = {
        {"the red sphere's top, from the top", SceneShape::kRing, false, kTop, {2.5, 0.0, 1.0},
         ProbeSurface::kRingSphere, 1},
        {"the red sphere's top, in perspective", SceneShape::kRing, false, kPerspective, {2.5, 0.0, 1.0},
         ProbeSurface::kRingSphere, 1},
        {"the cyan sphere's top, orthographic orbit", SceneShape::kRing, false, kOrthographic, {-2.5, 0.0, 1.0},
         ProbeSurface::kRingSphere, 4},
        {"the floor amid the ring, from the top", SceneShape::kRing, true, kTop, {0.3, -0.2, -1.0},
         ProbeSurface::kFloor, -1},
        {"the floor before the ring, in perspective", SceneShape::kRing, true, kPerspective, {0.5, -4.5, -1.0},
         ProbeSurface::kFloor, -1},
        {"the plane, in perspective", SceneShape::kPlane, false, kPerspective, {1.0, 2.0, -1.0}, ProbeSurface::kShape,
         -1},
        {"the torus's top, orthographic orbit", SceneShape::kTorus, false, kOrthographic, {0.0, 2.5, 0.0},
         ProbeSurface::kShape, -1},
        {"the cylinder's top, from the top", SceneShape::kCylinder, false, kTop, {0.0, 0.5, 0.0},
         ProbeSurface::kShape, -1},
        {"the floor beside the sphere, orthographic orbit", SceneShape::kSphere, true, kOrthographic,
         {4.0, -4.0, -5.0}, ProbeSurface::kFloor, -1},
        {"above the middle of the ring, in perspective", SceneShape::kRing, false, kPerspective, {0.0, 0.0, 2.5},
         ProbeSurface::kNone, -1},
        {"past the plane's edge, from the top", SceneShape::kPlane, false, kTop, {5.3, 0.0, -1.0},
         ProbeSurface::kNone, -1},
    };
    for (const auto& c : cases) {
        SceneState s;
        SetStartValues(s);
        s.shapes.shape = static_cast<int>(c.shape);
        s.shapes.floor = c.floor;
        if (c.view != kTop) {
            s.camera.kind = CameraKind::kOrbit;
            s.camera.ortho = c.view == kOrthographic;
            s.camera.yaw = s.camera.ortho ? -50.0 : 30.0;
            s.camera.pitch = s.camera.ortho ? 55.0 : 35.0;
        }
        s.viewMatrix = CameraView(s.camera);
        s.projection = CameraProjection(s.camera, size, size);
        const VectorR3 ndc = ProjectPoint(Product(s.projection, s.viewMatrix), c.world);
        const int x = static_cast<int>(std::floor(0.5 * (ndc.x + 1.0) * size));
        const int y = static_cast<int>(std::floor(0.5 * (1.0 - ndc.y) * size));
        const ProbePoint probe = FindProbePoint(s, x, y, size, size);
        ASSERT_EQ(c.surface != ProbeSurface::kNone, probe.hit) << c.what << " at " << x << "," << y;
        if (!probe.hit) {
            continue;
        }
        EXPECT_EQ(static_cast<int>(c.surface), static_cast<int>(probe.surface)) << c.what;
        EXPECT_EQ(c.sphere, probe.sphere) << c.what;
        EXPECT_TRUE(probe.onMesh) << c.what;
        MatrixR4 toWorld;
        ASSERT_TRUE(Inverse(s.viewMatrix, &toWorld));
        VectorR3 world = ProbedPoint(probe);
        toWorld.TransformPoint(world);
        EXPECT_NEAR(c.world.x, world.x, 0.03) << c.what;
        EXPECT_NEAR(c.world.y, world.y, 0.03) << c.what;
        EXPECT_NEAR(c.world.z, world.z, 0.03) << c.what;
    }
}

// The block's head names the surface: a ring sphere by its number and
// colour, a light's by its light, a single shape by its word, the floor.
TEST(ProbeTest, TheSurfaceIsNamed) {
    ProbePoint probe;
    EXPECT_EQ("", ProbeSurfaceName(probe));
    probe.surface = ProbeSurface::kRingSphere;
    probe.sphere = 3;
    EXPECT_EQ("sphere 3 (green)", ProbeSurfaceName(probe));
    probe.surface = ProbeSurface::kLightSphere;
    probe.sphere = 0;
    probe.light = 1;
    EXPECT_EQ("sphere 0 (light 2)", ProbeSurfaceName(probe));
    probe.surface = ProbeSurface::kShape;
    probe.shape = static_cast<int>(SceneShape::kCylinder);
    EXPECT_EQ("the cylinder", ProbeSurfaceName(probe));
    probe.surface = ProbeSurface::kFloor;
    EXPECT_EQ("the floor", ProbeSurfaceName(probe));
}
