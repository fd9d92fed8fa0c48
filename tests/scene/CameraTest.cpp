// The camera's host arithmetic: the top view's matrices as they have always
// been, the orbit's centre in the middle of the picture, its turns about the
// up axis, its bounds, and the scene between its near and far planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "math/ViewMatrices.h"
#include "scene/Framing.h"
#include "scene/Scene.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

Camera Orbit(double yaw, double pitch, double distance = kCameraStartDistance, bool ortho = false) {
    Camera c;
    c.kind = CameraKind::kOrbit;
    c.yaw = yaw;
    c.pitch = pitch;
    c.distance = distance;
    c.ortho = ortho;
    return c;
}

// A world point in normalised device coordinates through the camera.
VectorR3 Ndc(const Camera& camera, const VectorR3& world, int width = 800, int height = 600) {
    const MatrixR4 m = Product(CameraProjection(camera, width, height), CameraView(camera));
    const double w = m.m[3] * world.x + m.m[7] * world.y + m.m[11] * world.z + m.m[15];
    return VectorR3((m.m[0] * world.x + m.m[4] * world.y + m.m[8] * world.z + m.m[12]) / w,
                    (m.m[1] * world.x + m.m[5] * world.y + m.m[9] * world.z + m.m[13]) / w,
                    (m.m[2] * world.x + m.m[6] * world.y + m.m[10] * world.z + m.m[14]) / w);
}

VectorR3 Eye(const Camera& camera, VectorR3 world) {
    CameraView(camera).TransformPoint(world);
    return world;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The plain demo's view and projection, bit for bit: the view a translation
// by (0, 0, -6), the projection ProjectionFor's at every size.
TEST(CameraTest, TheTopViewIsTodaysBitForBit) {
    const Camera top;
    MatrixR4 today;
    today.m[14] = -6.0;
    const MatrixR4 view = CameraView(top);
    for (int k = 0; k < 16; k++) {
        EXPECT_TRUE(SameBits(today.m[k], view.m[k])) << "view m[" << k << "]";
    }
    // The other settings of the camera do not move the top view.
    Camera turned = Orbit(40.0, -20.0, 7.0, true);
    turned.kind = CameraKind::kTop;
    turned.target.Set(1.0, 2.0, 3.0);
    for (const auto& size : {std::make_pair(800, 600), std::make_pair(454, 600), std::make_pair(0, 0),
                             std::make_pair(1, 10000)}) {
        const MatrixR4 expected = ProjectionFor(size.first, size.second);
        const MatrixR4 projection = CameraProjection(top, size.first, size.second);
        const MatrixR4 otherProjection = CameraProjection(turned, size.first, size.second);
        const MatrixR4 otherView = CameraView(turned);
        for (int k = 0; k < 16; k++) {
            EXPECT_TRUE(SameBits(expected.m[k], projection.m[k])) << size.first << "x" << size.second << " m[" << k << "]";
            EXPECT_TRUE(SameBits(expected.m[k], otherProjection.m[k])) << "turned, m[" << k << "]";
            EXPECT_TRUE(SameBits(today.m[k], otherView.m[k])) << "turned view m[" << k << "]";
        }
    }
    SceneState s;
    SetStartValues(s);
    EXPECT_EQ(CameraKind::kTop, s.camera.kind);
    for (int k = 0; k < 16; k++) {
        EXPECT_TRUE(SameBits(today.m[k], s.viewMatrix.m[k])) << "start view m[" << k << "]";
    }
}

// Whatever the orbit, its target lands in the middle of the picture, in
// front of the eye, within the depth range.
TEST(CameraTest, TheCentreProjectsToTheMiddle) {
    const struct {
        Camera camera;
        VectorR3 target;
    } cases[] = {
        {Orbit(0, 30), {}},
        {Orbit(135, -60, 4.0), {}},
        {Orbit(-90, 89, 40.0), {}},
        {Orbit(10, 10, 12.0, true), {}},
        {Orbit(-170, 45, 9.0), {3.0, -2.0, 1.0}},
        {Orbit(60, -10, 30.0, true), {-10.0, 10.0, -10.0}},
    };
    for (const auto& c : cases) {
        Camera camera = c.camera;
        camera.target = c.target;
        for (int width : {800, 300}) {
            const VectorR3 ndc = Ndc(camera, c.target, width, 600);
            EXPECT_NEAR(0.0, ndc.x, 1e-12) << camera.yaw << " " << camera.pitch;
            EXPECT_NEAR(0.0, ndc.y, 1e-12) << camera.yaw << " " << camera.pitch;
            EXPECT_GT(ndc.z, -1.0);
            EXPECT_LT(ndc.z, 1.0);
        }
        EXPECT_NEAR(-camera.distance, Eye(camera, c.target).z, 1e-12) << "the eye stands its distance away";
    }
}

// A turn of the yaw by d is a turn of the world by -d about the up axis:
// a point turned by d is seen at yaw + d where the point was at yaw. The up
// axis keeps its place in the picture.
TEST(CameraTest, TheYawTurnsAboutTheUpAxis) {
    const double kDegree = 0.017453292519943295;
    for (double yaw : {0.0, 30.0, -120.0}) {
        for (double d : {15.0, 90.0, -45.0}) {
            const Camera from = Orbit(yaw, 25.0), to = TurnedCamera(from, d, 0.0);
            for (const VectorR3& p : {VectorR3(2.5, 0.0, 0.0), VectorR3(-1.25, 2.1651, 0.5), VectorR3(0, 0, 3)}) {
                VectorR3 turned = p;
                TurnAboutZ(d * kDegree).TransformPoint(turned);
                const VectorR3 a = Eye(from, p), b = Eye(to, turned);
                EXPECT_NEAR(a.x, b.x, 1e-12) << yaw << " + " << d;
                EXPECT_NEAR(a.y, b.y, 1e-12) << yaw << " + " << d;
                EXPECT_NEAR(a.z, b.z, 1e-12) << yaw << " + " << d;
            }
        }
    }
    // At yaw 0 the eye looks along +y: the red sphere (+x) right of the
    // centre, the green and yellow (+y) further away than the blue.
    const Camera front = Orbit(0.0, 0.0);
    EXPECT_GT(Ndc(front, {2.5, 0, 0}).x, 0.25);
    EXPECT_LT(Eye(front, {0, 2.1651, 0}).z, Eye(front, {0, -2.1651, 0}).z);
    // Turned a quarter, the eye stands on +x: the red sphere comes to the
    // middle, nearest the eye.
    const Camera side = TurnedCamera(front, 90.0, 0.0);
    EXPECT_NEAR(0.0, Ndc(side, {2.5, 0, 0}).x, 1e-12);
    EXPECT_NEAR(-kCameraStartDistance + 2.5, Eye(side, {2.5, 0, 0}).z, 1e-12);
}

// The moves and the bounds: the pitch stops short of the poles, the
// distance within its range, the yaw wraps round.
TEST(CameraTest, MovesAreHeldToTheBounds) {
    const struct {
        const char* name;
        Camera camera;
        double yaw, pitch, distance;
    } cases[] = {
        {"a turn past the top pole", TurnedCamera(Orbit(0, 30), 0.0, 200.0), 0.0, 89.0, 12.0},
        {"a turn past the bottom pole", TurnedCamera(Orbit(0, 30), 0.0, -200.0), 0.0, -89.0, 12.0},
        {"a yaw past 180 wraps", TurnedCamera(Orbit(170, 0), 20.0, 0.0), -170.0, 0.0, 12.0},
        {"a yaw past -180 wraps", TurnedCamera(Orbit(-170, 0), -380.0, 0.0), 170.0, 0.0, 12.0},
        {"180 stays 180", TurnedCamera(Orbit(90, 0), 90.0, 0.0), 180.0, 0.0, 12.0},
        {"a dolly in stops at 4", DolliedCamera(Orbit(0, 30), 0.01), 0.0, 30.0, 4.0},
        {"a dolly out stops at 40", DolliedCamera(Orbit(0, 30), 100.0), 0.0, 30.0, 40.0},
        {"a dolly within the range", DolliedCamera(Orbit(0, 30), 0.5), 0.0, 30.0, 6.0},
        {"a NaN pitch goes to the bound below", TurnedCamera(Orbit(0, 30), kNaN, kNaN), 0.0, -89.0, 12.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.yaw, c.camera.yaw) << c.name;
        EXPECT_EQ(c.pitch, c.camera.pitch) << c.name;
        EXPECT_EQ(c.distance, c.camera.distance) << c.name;
    }
    // Held short of the pole, the picture keeps world +y up at yaw 0.
    const Camera high = TurnedCamera(Orbit(0, 30), 0.0, 500.0);
    EXPECT_GT(Ndc(high, {0, 2.0, 0}).y, 0.0);
    Camera wide = Orbit(0, 0);
    wide.fov = 500.0;
    wide.target.Set(50.0, -50.0, kNaN);
    wide = HeldCamera(wide);
    EXPECT_EQ(kCameraMaxFov, wide.fov);
    EXPECT_EQ(10.0, wide.target.x);
    EXPECT_EQ(-10.0, wide.target.y);
    EXPECT_EQ(-10.0, wide.target.z);
}

// A pan moves the target in the picture's plane: the point that was in the
// middle moves the other way by as much, and keeps its depth.
TEST(CameraTest, APanMovesTheCentreInThePicturesPlane) {
    for (const Camera& from : {Orbit(0, 30), Orbit(-75, -40, 10.0), Orbit(120, 89, 20.0, true)}) {
        const Camera to = PannedCamera(from, 1.5, -0.5);
        const VectorR3 old = Eye(to, from.target);
        EXPECT_NEAR(-1.5, old.x, 1e-12) << from.yaw;
        EXPECT_NEAR(0.5, old.y, 1e-12) << from.yaw;
        EXPECT_NEAR(-from.distance, old.z, 1e-12) << from.yaw;
    }
    // Per pixel, the pan follows the pointer: the shorter side spans the
    // field of view at the target's distance, or the orthographic square,
    // which grows with the distance.
    EXPECT_DOUBLE_EQ(11.0 / 600.0, CameraUnitsPerPixel(Camera(), 800, 600));
    EXPECT_DOUBLE_EQ(11.0 / 600.0, CameraUnitsPerPixel(Orbit(0, 30, kCameraStartDistance, true), 800, 600));
    EXPECT_DOUBLE_EQ(22.0 / 300.0, CameraUnitsPerPixel(Orbit(0, 30, 2.0 * kCameraStartDistance, true), 300, 600));  // twice as far
    EXPECT_NEAR(2.0 * kCameraStartDistance * std::tan(20.0 * 0.017453292519943295) / 600.0,
                CameraUnitsPerPixel(Orbit(0, 30), 800, 600), 1e-15);
}

// The orthographic orbit at its start distance, looking down a degree short
// of the pole, frames the ring as the top view does, to a small part of a
// pixel.
TEST(CameraTest, TheOrthographicOrbitFromAboveFramesTheTopView) {
    const Camera top, above = Orbit(0.0, 89.0, kCameraStartDistance, true);
    for (int k = 0; k < 6; k++) {
        const double a = k * 1.0471975511965976;
        const VectorR3 centre(2.5 * std::cos(a), 2.5 * std::sin(a), 0.0);
        const VectorR3 expected = Ndc(top, centre), seen = Ndc(above, centre);
        EXPECT_NEAR(expected.x, seen.x, 1e-3) << k;
        EXPECT_NEAR(expected.y, seen.y, 1e-3) << k;
    }
}

// Every point of the scene (the ring's spheres and the lights' orbit) lies
// between the near and far planes of every orbit the bounds allow.
TEST(CameraTest, TheSceneLiesWithinTheDepthRange) {
    for (double distance : {kCameraMinDistance, kCameraStartDistance, kCameraMaxDistance}) {
        for (double pitch : {-89.0, 0.0, 60.0}) {
            for (bool ortho : {false, true}) {
                for (double targetX : {0.0, 10.0}) {
                    Camera c = Orbit(33.0, pitch, distance, ortho);
                    c.target.Set(targetX, -targetX, 0.0);
                    for (int k = 0; k < 36; k++) {
                        const double a = k * 0.17453292519943295;
                        for (const VectorR3& p : {VectorR3(5.2 * std::cos(a), 5.2 * std::sin(a), 0.0),
                                                  VectorR3(2.5 * std::cos(a), 2.5 * std::sin(a), 1.0),
                                                  VectorR3(2.5 * std::cos(a), 2.5 * std::sin(a), -1.0)}) {
                            const VectorR3 eye = Eye(c, p);
                            if (!ortho && eye.z > -0.1) {
                                continue;  // behind the eye, which stands within the scene here
                            }
                            const double z = Ndc(c, p).z;
                            EXPECT_GT(z, -1.0) << distance << " " << pitch << " " << ortho << " " << k;
                            EXPECT_LT(z, 1.0) << distance << " " << pitch << " " << ortho << " " << k;
                        }
                    }
                }
            }
        }
    }
}

// A headlight stands at the eye whatever the camera and the angle: the
// eye-space origin, or for a directional light the view's own direction;
// a spot among them aims at the scene's centre. The other lights keep
// their places on the orbit.
TEST(CameraTest, AHeadlightStandsAtTheEye) {
    const struct {
        const char* name;
        Camera camera;
        bool directional, spot;
    } cases[] = {
        {"top, positional", Camera(), false, false},
        {"orbit, positional", Orbit(40, 20), false, false},
        {"orbit, directional", Orbit(-120, 60, 30.0), true, false},
        {"orbit, spot", Orbit(10, 45), false, true},
    };
    for (const auto& c : cases) {
        SceneState s;
        SetStartValues(s);
        s.camera = c.camera;
        s.camera.headlight = true;
        s.viewMatrix = CameraView(s.camera);
        s.sceneGlobal.NumLights = 2;
        s.lightAngle = 1.0;
        s.sceneLight.IsDirectional = c.directional;
        s.sceneLight.IsSpotLight = c.spot;
        double lx[phMaxLights] = {}, ly[phMaxLights] = {};
        const phLight* inUse[phMaxLights] = {};
        ASSERT_EQ(2, PlaceLights(s, lx, ly, inUse));
        const VectorR3 expected = c.directional ? VectorR3(0, 0, -1) : VectorR3(0, 0, 0);
        EXPECT_EQ(expected.x, inUse[0]->Position.x) << c.name;
        EXPECT_EQ(expected.y, inUse[0]->Position.y) << c.name;
        EXPECT_EQ(expected.z, inUse[0]->Position.z) << c.name;
        if (c.spot) {
            VectorR3 centre(0, 0, 0);
            s.viewMatrix.TransformPoint(centre);
            const VectorR3 aim = Normalized(centre);
            EXPECT_NEAR(aim.x, inUse[0]->SpotDirection.x, 1e-12) << c.name;
            EXPECT_NEAR(aim.z, inUse[0]->SpotDirection.z, 1e-12) << c.name;
        }
        // The second light, half the orbit on, where the view puts it.
        VectorR3 second(5.0 * std::cos(1.0 + 3.141592653589793), 5.0 * std::sin(1.0 + 3.141592653589793), 0.0);
        s.viewMatrix.TransformPoint(second);
        EXPECT_NEAR(second.x, inUse[1]->Position.x, 1e-12) << c.name;
        EXPECT_NEAR(second.z, inUse[1]->Position.z, 1e-12) << c.name;
    }
}
