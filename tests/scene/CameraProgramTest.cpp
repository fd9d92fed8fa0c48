// The orbit camera as the snapshot tool draws it, checked against features
// of the pictures: where each ring sphere lands (found by its colour), and
// where on a sphere its diffuse shading and its highlight lie, worked out
// here from the camera's definition (yaw about the world's up axis +z,
// pitch above the ring's plane, yaw 0 looking along +y) and the lighting
// equation, not from the program's own matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lab/Png.h"
#include "tests/support/RingPicture.h"
#include "tests/support/SnapshotRun.h"

namespace {

const double kDegree = 0.017453292519943295;
const int kWidth = 800, kHeight = 600;

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Unit(V3 a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }
double DegreesBetween(V3 a, V3 b) { return std::acos(std::max(-1.0, std::min(1.0, Dot(Unit(a), Unit(b))))) / kDegree; }

V3 RingCentre(int k) { return {2.5 * std::cos(k * 1.0471975511965976), 2.5 * std::sin(k * 1.0471975511965976), 0.0}; }
const V3 kLight = {5.0, 0.0, 0.0};  // the light at angle 0, paused

// The orbit as a user is told it works, with the picture's axes in the world.
struct Orbit {
    double yaw = 0.0, pitch = 30.0, distance = 12.0, fov = 40.0;
    bool ortho = false;
    bool helpers = false;  // the lights' lines, off but where they are looked for

    V3 Right() const { return {std::cos(yaw * kDegree), std::sin(yaw * kDegree), 0.0}; }
    V3 Up() const {
        return {-std::sin(yaw * kDegree) * std::sin(pitch * kDegree), std::cos(yaw * kDegree) * std::sin(pitch * kDegree),
                std::cos(pitch * kDegree)};
    }
    V3 Back() const {
        return {std::sin(yaw * kDegree) * std::cos(pitch * kDegree), -std::cos(yaw * kDegree) * std::cos(pitch * kDegree),
                std::sin(pitch * kDegree)};
    }
    V3 Eye() const { return distance * Back(); }
    // Pixels per scene unit at the centre's distance: the shorter side spans
    // the top view's 11 units at the start distance (orthographic) or the
    // field of view.
    double Scale() const {
        return ortho ? kHeight / (11.0 * distance / 12.0) : 0.5 * kHeight / std::tan(0.5 * fov * kDegree);
    }
    void Pixel(V3 p, double* px, double* py) const {
        const V3 rel = p - Eye();
        const double depth = ortho ? 1.0 : -Dot(rel, Back());
        *px = 0.5 * kWidth + Scale() * Dot(rel, Right()) / depth;
        *py = 0.5 * kHeight - Scale() * Dot(rel, Up()) / depth;
    }
    std::vector<std::string> Args() const {
        return {"--set", "camera=orbit", "--set", "camera.yaw=" + Number(yaw), "--set", "camera.pitch=" + Number(pitch),
                "--set", "camera.distance=" + Number(distance), "--set", "camera.fov=" + Number(fov),
                "--set", std::string("camera.ortho=") + (ortho ? "on" : "off"), "--set",
                std::string("camera.helpers=") + (helpers ? "on" : "off")};
    }
    static std::string Number(double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", x);
        return text;
    }
};

RgbImage Snapshot(std::vector<std::string> args, const std::vector<std::string>& more = {}) {
    args.insert(args.end(), {"--set", "paused=on", "--size", "800x600"});
    args.insert(args.end(), more.begin(), more.end());
    RgbImage image;
    EXPECT_TRUE(RunSnapshot(args, &image));
    return image;
}

const std::uint8_t* At(const RgbImage& image, int x, int y) {
    return &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
}

}  // namespace

// Looking down from a degree short of the pole, orthographically, from the
// start distance, the orbit shows the ring where the top view does.
TEST(CameraProgramTest, TheOrthographicOrbitFromAboveShowsTheTopView) {
    const RgbImage top = Snapshot({});
    Orbit above;
    above.pitch = 89.0;
    above.ortho = true;
    const RgbImage orbit = Snapshot(above.Args());
    ASSERT_EQ(kWidth, orbit.width);
    for (int k = 0; k < 6; k++) {
        const HueSpot a = FindRingSphere(top, k), b = FindRingSphere(orbit, k);
        ASSERT_GT(a.pixels, 3000) << k;
        EXPECT_NEAR(a.x, b.x, 1.0) << "sphere " << k + 1;
        EXPECT_NEAR(a.y, b.y, 1.0) << "sphere " << k + 1;
        EXPECT_NEAR(a.pixels, b.pixels, 0.02 * a.pixels) << "sphere " << k + 1;
    }
}

// Turned, each sphere lands where the camera's definition puts its centre:
// orthographically the ring turns about the middle by the yaw, clockwise;
// in perspective the nearer spheres come lower and larger.
TEST(CameraProgramTest, TheSpheresLandWhereTheTurnPutsThem) {
    std::vector<Orbit> orbits(4);
    orbits[0].yaw = 60.0;
    orbits[0].pitch = 89.0;
    orbits[0].ortho = true;
    orbits[1].yaw = 30.0;
    orbits[1].pitch = 65.0;
    orbits[2].yaw = -135.0;
    orbits[2].pitch = 75.0;
    orbits[2].distance = 15.0;
    orbits[3].yaw = 150.0;
    orbits[3].pitch = 70.0;
    orbits[3].fov = 60.0;
    for (const Orbit& o : orbits) {
        const RgbImage image = Snapshot(o.Args());
        ASSERT_EQ(kWidth, image.width);
        const double tolerance = o.ortho ? 1.5 : 3.0;
        for (int k = 0; k < 6; k++) {
            const HueSpot spot = FindRingSphere(image, k);
            double x = 0, y = 0;
            o.Pixel(RingCentre(k), &x, &y);
            ASSERT_GT(spot.pixels, 1000) << "yaw " << o.yaw << ", sphere " << k + 1;
            EXPECT_NEAR(x, spot.x, tolerance) << "yaw " << o.yaw << " pitch " << o.pitch << ", sphere " << k + 1;
            EXPECT_NEAR(y, spot.y, tolerance) << "yaw " << o.yaw << " pitch " << o.pitch << ", sphere " << k + 1;
        }
    }
}

namespace {

// The red sphere's shading in one view, orthographic, from pictures of its
// diffuse and its specular term alone: each pixel of its disc (of known
// centre and radius) gives the world normal there. Beside what the
// pictures show, what the Phong equation says for a light at the place.
struct RedShading {
    V3 seenDiffuse{0, 0, 0}, modelDiffuse{0, 0, 0};  // the mean normal, weighted by the diffuse term
    int brightest = -1;                             // the specular picture's brightest pixel on the disc
    int seenX = 0, seenY = 0, modelX = 0, modelY = 0;  // where the highlight is, and should be
    V3 highlight{0, 0, 0};                            // the world normal at the brightest pixel
};

RedShading MeasureRed(const Orbit& o, V3 light, const std::vector<std::string>& more) {
    RedShading r;
    std::vector<std::string> diffuseOnly = o.Args(), specularOnly = o.Args();
    diffuseOnly.insert(diffuseOnly.end(), {"--set", "specular=off", "--set", "ambient=off", "--set", "shading=phong"});
    specularOnly.insert(specularOnly.end(), {"--set", "diffuse=off", "--set", "ambient=off", "--set", "shading=phong"});
    const RgbImage diffuse = Snapshot(diffuseOnly, more), specular = Snapshot(specularOnly, more);
    if (diffuse.width != kWidth || specular.width != kWidth) {
        ADD_FAILURE() << "no pictures";
        return r;
    }
    const V3 centre = RingCentre(0);
    double cx = 0, cy = 0;
    o.Pixel(centre, &cx, &cy);
    const double radius = o.Scale();
    double bestScore = -2.0;
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); y++) {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); x++) {
            const double u = (x + 0.5 - cx) / radius, v = (cy - y - 0.5) / radius;
            if (u * u + v * v > 0.9) {
                continue;  // the rim, where a pixel is part background
            }
            const V3 n = u * o.Right() + v * o.Up() + std::sqrt(1.0 - u * u - v * v) * o.Back();
            const V3 p = centre + n;
            const V3 toLight = Unit(light - p), toEye = Unit(o.Eye() - p);
            const double lit = std::max(0.0, Dot(n, toLight));
            r.modelDiffuse = r.modelDiffuse + lit * n;
            r.seenDiffuse = r.seenDiffuse + (At(diffuse, x, y)[0] / 255.0) * n;
            const V3 reflected = (2.0 * Dot(n, toLight)) * n - toLight;
            const double score = lit > 0.0 ? Dot(reflected, toEye) : -2.0;
            if (score > bestScore) {
                bestScore = score;
                r.modelX = x;
                r.modelY = y;
            }
            const std::uint8_t* s = At(specular, x, y);
            if (s[0] + s[1] + s[2] > r.brightest) {
                r.brightest = s[0] + s[1] + s[2];
                r.seenX = x;
                r.seenY = y;
                r.highlight = n;
            }
        }
    }
    return r;
}

}  // namespace

// The lights stay in the world. Seen from two yaws (from either side of
// the light, the red sphere in front of its neighbours), the red sphere's
// diffuse shading lies on its side towards the light (+x in the world)
// both times, while its highlight moves over the sphere with the eye, to
// where the Phong equation puts it for each eye.
TEST(CameraProgramTest, TurningMovesTheHighlightNotTheDiffuseShading) {
    V3 highlights[2];
    int view = 0;
    for (double yaw : {60.0, 120.0}) {
        Orbit o;
        o.yaw = yaw;
        o.ortho = true;
        const RedShading r = MeasureRed(o, kLight, {});
        EXPECT_LT(DegreesBetween(r.modelDiffuse, r.seenDiffuse), 6.0) << "yaw " << yaw << ": the diffuse shading";
        EXPECT_LT(DegreesBetween({1, 0, 0}, {r.seenDiffuse.x, r.seenDiffuse.y, 0.0}), 10.0)
            << "yaw " << yaw << ": the lit side faces the light in the world";
        EXPECT_GT(r.brightest, 600) << "yaw " << yaw << ": a white highlight";
        EXPECT_NEAR(r.modelX, r.seenX, 4) << "yaw " << yaw << ": the highlight";
        EXPECT_NEAR(r.modelY, r.seenY, 4) << "yaw " << yaw << ": the highlight";
        highlights[view++] = r.highlight;
    }
    EXPECT_GT(DegreesBetween(highlights[0], highlights[1]), 20.0) << "the highlight moved over the sphere";
}

// light1.follows=camera: a headlight at the eye. The red sphere is lit on
// its side towards the eye, from both yaws, and its highlight faces the eye
// too: both turn with the camera.
TEST(CameraProgramTest, AHeadlightLightsWhatTheCameraSees) {
    for (double yaw : {60.0, 120.0}) {
        Orbit o;
        o.yaw = yaw;
        o.ortho = true;
        const RedShading r = MeasureRed(o, o.Eye(), {"--set", "light1.follows=camera"});
        EXPECT_LT(DegreesBetween(r.modelDiffuse, r.seenDiffuse), 6.0) << "yaw " << yaw << ": the diffuse shading";
        EXPECT_LT(DegreesBetween(o.Eye() - RingCentre(0), r.seenDiffuse), 15.0)
            << "yaw " << yaw << ": the lit side faces the eye";
        EXPECT_GT(r.brightest, 600) << "yaw " << yaw << ": a white highlight";
        EXPECT_NEAR(r.modelX, r.seenX, 4) << "yaw " << yaw << ": the highlight";
        EXPECT_NEAR(r.modelY, r.seenY, 4) << "yaw " << yaw << ": the highlight";
    }
}

// Off the top view the lights' helpers are drawn over the scene: the orbit
// as a grey circle where the camera puts it, and a directional light's
// arrow from its place on the orbit towards the centre, in its white; with
// camera.helpers=off neither is there.
TEST(CameraProgramTest, TheLightHelpersShowTheOrbitAndTheDirection) {
    Orbit o;
    o.yaw = 20.0;
    o.pitch = 35.0;
    const auto grey = [](const std::uint8_t* p) {
        return p[0] > 70 && p[0] < 110 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6;
    };
    const auto white = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // Whether a pixel within 1 of (x, y) passes the test.
    const auto near = [](const RgbImage& image, double x, double y, const auto& test) {
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                if (px >= 0 && py >= 0 && px < image.width && py < image.height && test(At(image, px, py))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (bool helpers : {true, false}) {
        o.helpers = helpers;
        const RgbImage image = Snapshot(o.Args(), {"--set", "light1.directional=on"});
        ASSERT_EQ(kWidth, image.width);
        int onOrbit = 0;
        const int kSamples = 60;
        for (int i = 0; i < kSamples; i++) {
            const double a = 6.283185307179586 * (i + 0.5) / kSamples;
            double x = 0, y = 0;
            o.Pixel({5.0 * std::cos(a), 5.0 * std::sin(a), 0.0}, &x, &y);
            onOrbit += near(image, x, y, grey) ? 1 : 0;
        }
        // Along the arrow, beyond the light's own sphere: 0.75 of its 1.5.
        double ax = 0, ay = 0;
        o.Pixel({4.25, 0.0, 0.0}, &ax, &ay);
        if (helpers) {
            EXPECT_GE(onOrbit, kSamples * 9 / 10) << "the orbit's circle is not where the camera puts it";
            EXPECT_TRUE(near(image, ax, ay, white)) << "no arrow from the light towards the centre";
        } else {
            EXPECT_LE(onOrbit, kSamples / 10) << "camera.helpers=off still draws the orbit";
            EXPECT_FALSE(near(image, ax, ay, white)) << "camera.helpers=off still draws the arrow";
        }
    }
}
