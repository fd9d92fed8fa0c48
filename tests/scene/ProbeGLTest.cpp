// The probe's equation against the real shaders: the scene drawn with the
// Phong program, and for pixels of every ring sphere the total the probe
// computes on the host against the pixel read back, in a table of states,
// each in the display's values and in linear light, with and without an
// exposure; and what linear light, the exposure and the clipping view do to
// the picture.
//
// The probe meets the exact sphere; the GPU draws the mesh. At 255 slices
// and stacks, inside 0.6 of a sphere's radius, the mesh's interpolated point
// and normal stand within about 1e-4 of the exact ones, and across the table
// below the two sides differed by at most 0.51 units of 255. The tolerance
// is the shading tests' 2 units (single against double precision, and the
// rounding to 8 bits on each side), which covers that with room to spare.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Shell.h"
#include "lab/Explain.h"
#include "lab/Settings.h"
#include "scene/Probe.h"
#include "scene/Scene.h"
#include "scene/SceneTarget.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/OffscreenTarget.h"
#include "tests/support/OrvanelProcess.h"

namespace {

const int kSize = 1100;  // 100 pixels per unit of the view
const int kTolerance = 2;

}  // namespace

class ProbeGLTest : public GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        target_ = std::make_unique<OffscreenTarget>(kSize, kSize);
        ASSERT_TRUE(target_->Complete());
        theScene.shaderFile = ProgramShaderFile();
        SetFixedGlState();
        SetupScene();
        ASSERT_NE(0u, theScene.programPhong);
        MatrixR4 projection;
        projection.SetOrtho(-kViewHalfSize, kViewHalfSize, -kViewHalfSize, kViewHalfSize, kViewNear, kViewFar);
        SetProjection(projection);
        theScene.runAnimation = false;
        theScene.lightAngle = 0.7;
        theScene.useGouraud = false;
        UseSelectedProgram();
        theScene.theSphere.Remesh(255, 255);
    }
    void TearDown() override {
        TeardownScene();
        SetStartValues(theScene);
        target_.reset();
        GlContextTest::TearDown();
    }

    std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(ProbeGLTest, TheProbesTotalIsThePixelThePhongProgramDraws) {
    const struct {
        const char* state;
        std::function<void(SceneState&)> change;
    } states[] = {
        {"as it starts", [](SceneState&) {}},
        {"emissive alone", [](SceneState& s) {
             s.sceneGlobal.EnableAmbient = s.sceneGlobal.EnableDiffuse = s.sceneGlobal.EnableSpecular = false;
         }},
        {"ambient alone", [](SceneState& s) {
             s.sceneGlobal.EnableEmissive = s.sceneGlobal.EnableDiffuse = s.sceneGlobal.EnableSpecular = false;
         }},
        {"diffuse alone", [](SceneState& s) {
             s.sceneGlobal.EnableEmissive = s.sceneGlobal.EnableAmbient = s.sceneGlobal.EnableSpecular = false;
         }},
        {"specular alone", [](SceneState& s) {
             s.sceneGlobal.EnableEmissive = s.sceneGlobal.EnableAmbient = s.sceneGlobal.EnableDiffuse = false;
         }},
        {"two lights", [](SceneState& s) { s.sceneGlobal.NumLights = 2; }},
        {"a spot", [](SceneState& s) {
             s.sceneLight.IsSpotLight = true;
             s.sceneLight.SpotCosCutoff = static_cast<float>(std::cos(0.25));
             s.sceneLight.SpotExponent = 8.0f;
         }},
        {"an attenuated light", [](SceneState& s) {
             s.sceneLight.IsAttenuated = true;
             s.sceneLight.LinearAttenuation = 0.1f;
             s.sceneLight.QuadraticAttenuation = 0.02f;
         }},
        {"the halfway vector", [](SceneState& s) { s.sceneGlobal.UseHalfwayVector = true; }},
        {"the other viewer", [](SceneState& s) { s.sceneGlobal.LocalViewer = !s.sceneGlobal.LocalViewer; }},
        {"a directional light", [](SceneState& s) { s.sceneLight.IsDirectional = true; }},
    };
    // Each state in the display's values, in linear light (where the pixel
    // is the total encoded to sRGB), and with an exposure in each.
    const struct {
        const char* name;
        bool linear;
        double exposure;
    } spaces[] = {{"display", false, 1.0}, {"linear", true, 1.0}, {"display at 1.5", false, 1.5},
                  {"linear at 0.5", true, 0.5}};
    for (const auto& space : spaces)
    for (const auto& state : states) {
        // Each state changes only the global record and the first light.
        const phGlobal global = theScene.sceneGlobal;
        const phLight light = theScene.sceneLight;
        state.change(theScene);
        theScene.space.linear = space.linear;
        theScene.space.exposure = space.exposure;
        UploadGlobal(theScene, theScene.sceneGlobal);
        RenderScene();
        const std::vector<std::uint8_t> pixels = ReadRgba(kSize, kSize);
        int compared = 0;
        for (int k = 0; k < 6; k++) {
            // The sphere's centre and four points at 0.6 of its radius.
            const double cx = theScene.ring[k].x, cy = theScene.ring[k].y;
            const double offsets[5][2] = {{0, 0}, {0.6, 0}, {-0.6, 0}, {0, 0.6}, {0, -0.6}};
            for (const auto& o : offsets) {
                const int x = static_cast<int>(std::floor(kSize / 2.0 + 100.0 * (cx + o[0])));
                const int y = static_cast<int>(std::floor(kSize / 2.0 - 100.0 * (cy + o[1])));
                const ProbePoint probe = FindProbePoint(theScene, x, y, kSize, kSize);
                ASSERT_EQ(k + 1, probe.sphere) << state.state << " at " << x << "," << y;
                const LightingAtPoint at = ExplainProbePoint(theScene, probe);
                const ProbeStages stages = StagesOf(theScene, at.sum);
                const std::uint8_t* drawn = &pixels[(static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4];
                const double expected[3] = {stages.encoded.x, stages.encoded.y, stages.encoded.z};
                for (int c = 0; c < 3; c++) {
                    EXPECT_NEAR(255.0 * expected[c], drawn[c], kTolerance)
                        << space.name << ", " << state.state << ", sphere " << k + 1 << " at " << x << "," << y
                        << ", channel " << c;
                    EXPECT_NEAR(stages.pixel[c], drawn[c], kTolerance) << space.name << ", " << state.state;
                }
                compared++;
            }
        }
        EXPECT_EQ(30, compared);
        theScene.sceneGlobal = global;
        theScene.sceneLight = light;
        theScene.space = LightingSpace();
        theScene.sceneGlobal.Upload();
    }
}

// Across the red sphere's edge of light, along the line from its centre
// towards the light: the pixels on the way from the dark side's level up to
// half the lit side's (the mid range of the terminator) are fewer in linear
// light, where the encoding lifts the first of the light steeply.
TEST_F(ProbeGLTest, LinearLightDrawsASharperTerminator) {
    theScene.sceneGlobal.EnableSpecular = false;  // the highlight would stand for the lit side's level
    double lx = 0.0, ly = 0.0;
    phLight placed = theScene.sceneLight;
    PlaceLight(theScene.lightAngle, theScene.viewMatrix, &placed, &lx, &ly);
    const double cx = theScene.ring[0].x, cy = theScene.ring[0].y;
    const double length = std::hypot(lx - cx, ly - cy);
    const double dx = (lx - cx) / length, dy = (ly - cy) / length;
    int midRange[2] = {0, 0};
    for (int linear = 0; linear < 2; linear++) {
        theScene.space.linear = linear == 1;
        UploadGlobal(theScene, theScene.sceneGlobal);
        RenderScene();
        const std::vector<std::uint8_t> pixels = ReadRgba(kSize, kSize);
        std::vector<int> red;
        for (double u = -0.95; u <= 0.95; u += 0.005) {
            const int x = static_cast<int>(std::floor(kSize / 2.0 + 100.0 * (cx + u * dx)));
            const int y = static_cast<int>(std::floor(kSize / 2.0 - 100.0 * (cy + u * dy)));
            red.push_back(pixels[(static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4]);
        }
        const int darkest = *std::min_element(red.begin(), red.end());
        const int brightest = *std::max_element(red.begin(), red.end());
        ASSERT_GT(brightest - darkest, 60) << "no edge of light on the line, linear " << linear;
        for (int v : red) {
            const double t = static_cast<double>(v - darkest) / (brightest - darkest);
            midRange[linear] += t >= 0.1 && t <= 0.5 ? 1 : 0;
        }
    }
    theScene.space = LightingSpace();
    theScene.sceneGlobal.EnableSpecular = true;
    UploadGlobal(theScene, theScene.sceneGlobal);
    EXPECT_GT(midRange[0], 0);
    // On llvmpipe: 61 pixels in the display's values, 50 in linear light.
    EXPECT_LT(midRange[1] * 10, midRange[0] * 9) << "display " << midRange[0] << ", linear " << midRange[1];
}

// The shaders light the mesh, whose normals the rasteriser interpolates
// over each triangle; the probe takes its point and normal from the same
// triangle, so that on every mesh the Phong program's pixel is the total
// and the Gouraud program's the blend of the corners' totals (under flat
// shading each with the face's normal), within the shading tests' 2 units
// of 255: the ring at each mesh, each single shape and the floor, seen from
// the top and from two orbits, one in perspective and one orthographic.
// Over a grid across the whole picture and at each surface's brightest
// pixel near its brightest probed one, in the highlight; a pixel where the
// probe finds no triangle shows the background. The exact sphere's total,
// beside the ring's, misses the coarse meshes' pixels by far more.
TEST_F(ProbeGLTest, OnEveryMeshThePixelIsWhatTheProbeComputes) {
    enum View { kTop, kPerspective, kOrthographic };
    const SceneShape ring = SceneShape::kRing, plane = SceneShape::kPlane, cube = SceneShape::kCube,
                     cylinder = SceneShape::kCylinder, torus = SceneShape::kTorus, sphere = SceneShape::kSphere;
    const struct {
        const char* name;
        bool gouraud;
        bool flat;
        int mesh;
        SceneShape shape;
        bool floor;
        View view;
    } cases[] = {
        {"Phong 8 x 8", false, false, 8, ring, false, kTop},
        {"Phong 16 x 16", false, false, 16, ring, false, kTop},
        {"Phong 32 x 32", false, false, 32, ring, false, kTop},
        {"Gouraud 8 x 8", true, false, 8, ring, false, kTop},
        {"Gouraud 16 x 16", true, false, 16, ring, false, kTop},
        {"Gouraud 32 x 32", true, false, 32, ring, false, kTop},
        {"Phong, the plane", false, false, 16, plane, false, kTop},
        {"Phong, the cube", false, false, 16, cube, false, kTop},
        {"Phong, the cylinder", false, false, 16, cylinder, false, kTop},
        {"Phong, the torus", false, false, 16, torus, false, kTop},
        {"Phong, the sphere", false, false, 16, sphere, false, kTop},
        {"Phong, the cube on the floor", false, false, 16, cube, true, kTop},
        {"Phong 16 x 16, in perspective", false, false, 16, ring, false, kPerspective},
        {"Phong, the plane, in perspective", false, false, 16, plane, false, kPerspective},
        {"Phong, the cube, in perspective", false, false, 16, cube, false, kPerspective},
        {"Phong, the cylinder, in perspective", false, false, 16, cylinder, false, kPerspective},
        {"Phong, the torus, in perspective", false, false, 16, torus, false, kPerspective},
        {"Phong, the sphere, in perspective", false, false, 16, sphere, false, kPerspective},
        {"Phong 8 x 8 on the floor, in perspective", false, false, 8, ring, true, kPerspective},
        {"Gouraud, the cube, in perspective", true, false, 16, cube, false, kPerspective},
        {"flat, the torus on the floor, in perspective", true, true, 16, torus, true, kPerspective},
        {"Phong 16 x 16, orthographic orbit", false, false, 16, ring, false, kOrthographic},
        {"Phong, the plane, orthographic orbit", false, false, 16, plane, false, kOrthographic},
        {"Phong, the cube, orthographic orbit", false, false, 16, cube, false, kOrthographic},
        {"Phong, the cylinder, orthographic orbit", false, false, 16, cylinder, false, kOrthographic},
        {"Phong, the torus, orthographic orbit", false, false, 16, torus, false, kOrthographic},
        {"Phong, the sphere on the floor, orthographic orbit", false, false, 16, sphere, true, kOrthographic},
    };
    const int kStep = 13;  // the grid's pitch in pixels
    double exactMiss = 0.0;  // the most the exact sphere's total missed a Phong pixel by
    int background = 0;      // grid pixels where the probe found nothing
    for (const auto& c : cases) {
        Camera camera;
        camera.lightHelpers = false;  // nothing over the lit pixels
        if (c.view != kTop) {
            camera.kind = CameraKind::kOrbit;
            camera.ortho = c.view == kOrthographic;
            camera.yaw = camera.ortho ? -50.0 : 30.0;
            camera.pitch = camera.ortho ? 55.0 : 35.0;
        }
        theScene.camera = camera;
        theScene.viewMatrix = CameraView(camera);
        SetProjection(CameraProjection(camera, kSize, kSize));
        theScene.shapes.shape = static_cast<int>(c.shape);
        theScene.shapes.floor = c.floor;
        theScene.shapes.flat = c.flat;
        theScene.useGouraud = c.gouraud;
        UseSelectedProgram();
        theScene.theSphere.Remesh(c.mesh, c.mesh);
        RenderScene();
        const std::vector<std::uint8_t> pixels = ReadRgba(kSize, kSize);
        const auto drawn = [&](int x, int y) {
            return &pixels[(static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4];
        };
        const auto brightness = [&](int x, int y) { return drawn(x, y)[0] + drawn(x, y)[1] + drawn(x, y)[2]; };
        // Each surface by its kind and sphere, as 10 kind + sphere.
        std::map<int, int> compared;
        std::map<int, std::pair<int, int>> brightest;
        const auto check = [&](int x, int y, bool grid) {
            const ProbePoint probe = FindProbePoint(theScene, x, y, kSize, kSize);
            const std::uint8_t* shown = drawn(x, y);
            if (!probe.onMesh) {
                // No triangle under the pixel, beside a sphere's mesh or no
                // surface at all: the background shows.
                EXPECT_EQ(0, brightness(x, y)) << c.name << " at " << x << "," << y << ": no triangle, yet lit";
                background += grid && !probe.hit ? 1 : 0;
                return -1;
            }
            const int surface = 10 * static_cast<int>(probe.surface) + std::max(0, probe.sphere);
            const VectorR3 expected = c.gouraud ? GouraudBlendAtProbe(theScene, theScene.sceneGlobal, probe)
                                                : ExplainProbePoint(theScene, probe).total;
            const double e[3] = {expected.x, expected.y, expected.z};
            for (int ch = 0; ch < 3; ch++) {
                EXPECT_NEAR(255.0 * e[ch], shown[ch], kTolerance)
                    << c.name << ", " << ProbeSurfaceName(probe) << " at " << x << "," << y << ", channel " << ch;
            }
            if (!c.gouraud && probe.exactSphere) {
                ProbePoint exact = probe;
                exact.onMesh = false;
                const VectorR3 t = ExplainProbePoint(theScene, exact).total;
                const double x3[3] = {t.x, t.y, t.z};
                for (int ch = 0; ch < 3; ch++) {
                    exactMiss = std::max(exactMiss, std::fabs(255.0 * x3[ch] - shown[ch]));
                }
            }
            compared[surface]++;
            return surface;
        };
        for (int y = kStep / 2; y < kSize; y += kStep) {
            for (int x = kStep / 2; x < kSize; x += kStep) {
                const int surface = check(x, y, true);
                if (surface >= 0 && (brightest.count(surface) == 0 ||
                                     brightness(x, y) > brightness(brightest[surface].first, brightest[surface].second))) {
                    brightest[surface] = {x, y};
                }
            }
        }
        // Each surface's highlight: the brightest pixel about its brightest
        // probed one, where the probe finds that surface too.
        for (const auto& b : brightest) {
            int bx = b.second.first, by = b.second.second;
            for (int y = std::max(0, b.second.second - kStep); y < std::min(kSize, b.second.second + kStep); y++) {
                for (int x = std::max(0, b.second.first - kStep); x < std::min(kSize, b.second.first + kStep); x++) {
                    if (brightness(x, y) > brightness(bx, by)) {
                        bx = x;
                        by = y;
                    }
                }
            }
            check(bx, by, false);
        }
        // What each case is about was met, and the surfaces it draws.
        const int shapeKey = 10 * static_cast<int>(ProbeSurface::kShape);
        const int floorKey = 10 * static_cast<int>(ProbeSurface::kFloor);
        if (c.shape == ring) {
            for (int k = 1; k <= 6; k++) {
                EXPECT_GT(compared[10 * static_cast<int>(ProbeSurface::kRingSphere) + k], 40)
                    << c.name << ": ring sphere " << k;
            }
            EXPECT_EQ(0, compared.count(shapeKey)) << c.name;
        } else {
            EXPECT_GT(compared[shapeKey], 100) << c.name << ": the shape";
            EXPECT_EQ(0, compared.count(10 * static_cast<int>(ProbeSurface::kRingSphere) + 1)) << c.name;
        }
        if (c.floor) {
            EXPECT_GT(compared[floorKey], 100) << c.name << ": the floor";
        } else {
            EXPECT_EQ(0, compared.count(floorKey)) << c.name;
        }
    }
    EXPECT_GT(exactMiss, 20.0) << "the coarse meshes drew what the exact sphere gives: the test shows nothing";
    EXPECT_GT(background, 1000) << "no pixel of background was probed";
    theScene.shapes.shape = static_cast<int>(SceneShape::kRing);
    theScene.shapes.floor = theScene.shapes.flat = false;
    theScene.camera = Camera();
    theScene.viewMatrix = CameraView(theScene.camera);
}

// Each placing of the probe makes and prints its block, at the same pixel
// again too, and a frame with nothing new prints none; removed, the probe
// shows no block, and placed where it was it prints one again.
TEST_F(ProbeGLTest, EachPlacingPrintsABlockAndARemovedProbeShowsNone) {
    const Setting* probe = FindSetting("probe");
    ASSERT_NE(nullptr, probe);
    const auto place = [&](bool on) {
        SettingValue v;
        v.v[0] = on ? 1.0 : 0.0;
        v.v[1] = 550;
        v.v[2] = 300;
        ChangeSetting(*probe, v);
    };
    const auto frame = [&] {
        RenderScene();
        if (theLab.probe.on) {
            ExplainAfterFrame(kSize, kSize);
        }
    };
    testing::internal::CaptureStdout();
    place(true);
    frame();
    frame();
    place(true);
    frame();
    place(false);
    frame();
    const bool noneWhileOff = ProbeLines().empty();
    place(true);
    frame();
    const std::string out = testing::internal::GetCapturedStdout();
    int blocks = 0;
    for (std::size_t at = out.find("Probe at 550,300: "); at != std::string::npos;
         at = out.find("Probe at 550,300: ", at + 1)) {
        blocks++;
    }
    EXPECT_EQ(3, blocks) << out;
    EXPECT_TRUE(noneWhileOff) << "the removed probe's block is still shown";
    EXPECT_FALSE(ProbeLines().empty());
    place(false);
}

// While the light moves, the block the panel shows is made again each
// frame, its light following the arrows, while standard output gets one
// block for the placing.
TEST_F(ProbeGLTest, WhileTheLightMovesTheShownBlockFollowsItAndOneIsPrinted) {
    const Setting* probe = FindSetting("probe");
    ASSERT_NE(nullptr, probe);
    theScene.runAnimation = true;
    testing::internal::CaptureStdout();
    SettingValue v;
    v.v[0] = 1.0;
    v.v[1] = 799;  // the red sphere's middle
    v.v[2] = 549;
    ChangeSetting(*probe, v);
    std::vector<std::string> lightLines;
    for (int frame = 0; frame < 3; frame++) {
        RenderScene();
        ExplainAfterFrame(kSize, kSize);
        for (const std::string& line : ProbeLines()) {
            if (line.compare(0, 12, "light1.L = (") == 0) {
                lightLines.push_back(line);
            }
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(3u, lightLines.size()) << "no light in the shown block";
    EXPECT_NE(lightLines[0], lightLines[1]);
    EXPECT_NE(lightLines[1], lightLines[2]);
    EXPECT_EQ(out.find("Probe at 799,549: "), out.rfind("Probe at ")) << out;
    EXPECT_NE(std::string::npos, out.find("Probe at 799,549: sphere 1 (red)\n")) << out;
    v.v[0] = 0.0;
    ChangeSetting(*probe, v);
}

// An exposure of 2 doubles every light the equation sums (the ring has no
// emissive colour), so a pixel that stays below 1 doubles its value: in the
// display's values the byte itself, in linear light the decoded byte, both
// within the shading tests' 2 units once the doubled value is written.
TEST_F(ProbeGLTest, AnExposureOfTwoDoublesAnUnclippedPixel) {
    for (bool linear : {false, true}) {
        std::vector<std::uint8_t> shown[2];
        for (int i = 0; i < 2; i++) {
            theScene.space.linear = linear;
            theScene.space.exposure = i == 0 ? 1.0 : 2.0;
            UploadGlobal(theScene, theScene.sceneGlobal);
            RenderScene();
            shown[i] = ReadRgba(kSize, kSize);
        }
        int compared = 0;
        for (std::size_t p = 0; p < shown[0].size(); p += 4 * 97) {
            bool lit = false, clipped = false;
            for (int c = 0; c < 3; c++) {
                lit = lit || shown[0][p + c] >= 8;
                clipped = clipped || shown[1][p + c] >= 250;
            }
            if (!lit || clipped) {
                continue;
            }
            for (int c = 0; c < 3; c++) {
                const double once = shown[0][p + c] / 255.0;
                const double doubled = linear ? LinearToSrgb(2.0 * SrgbToLinear(once)) : 2.0 * once;
                EXPECT_NEAR(255.0 * doubled, shown[1][p + c], kTolerance)
                    << (linear ? "linear" : "display") << " at byte " << p << ", channel " << c;
            }
            compared++;
        }
        EXPECT_GT(compared, 500) << (linear ? "linear" : "display");
    }
    theScene.space = LightingSpace();
    UploadGlobal(theScene, theScene.sceneGlobal);
}

// Eight lights sum past white. With the clipping view on, each pixel where
// a channel reached 1 is drawn in the marked colour, and every other pixel
// is the picture as it is without the view, in both spaces.
TEST_F(ProbeGLTest, TheClippingViewMarksTheClippedPixelsAndNoOthers) {
    theScene.sceneGlobal.NumLights = phMaxLights;
    const std::uint8_t marked[3] = {static_cast<std::uint8_t>(std::lround(255.0 * kClippedColor[0])),
                                    static_cast<std::uint8_t>(std::lround(255.0 * kClippedColor[1])),
                                    static_cast<std::uint8_t>(std::lround(255.0 * kClippedColor[2]))};
    for (bool linear : {false, true}) {
        theScene.space.linear = linear;
        UploadGlobal(theScene, theScene.sceneGlobal);
        std::vector<std::uint8_t> shown[2];
        for (int clipping = 0; clipping < 2; clipping++) {
            theScene.clipping = clipping == 1;
            RenderScene();
            shown[clipping] = ReadRgba(kSize, kSize);
        }
        int clippedPixels = 0, litPixels = 0, wrong = 0;
        for (std::size_t p = 0; p < shown[0].size(); p += 4) {
            const std::uint8_t* plain = &shown[0][p];
            const std::uint8_t* viewed = &shown[1][p];
            const bool clipped = plain[0] == 255 || plain[1] == 255 || plain[2] == 255;
            const std::uint8_t* expected = clipped ? marked : plain;
            clippedPixels += clipped ? 1 : 0;
            litPixels += !clipped && plain[0] + plain[1] + plain[2] > 0 ? 1 : 0;
            const bool same = viewed[0] == expected[0] && viewed[1] == expected[1] && viewed[2] == expected[2];
            if (!same && wrong++ < 5) {
                ADD_FAILURE() << (linear ? "linear" : "display") << ": pixel " << p / 4 << (clipped ? ", clipped," : "")
                              << " shows " << int(viewed[0]) << "," << int(viewed[1]) << "," << int(viewed[2]);
            }
        }
        EXPECT_EQ(0, wrong) << (linear ? "linear" : "display");
        EXPECT_GT(clippedPixels, 1000) << "eight lights clipped nothing";
        EXPECT_GT(litPixels, 1000) << "eight lights clipped everything";
    }
    theScene.clipping = false;
    theScene.space = LightingSpace();
    theScene.sceneGlobal.NumLights = 1;
    UploadGlobal(theScene, theScene.sceneGlobal);
}

// With linear light or an exposure the block shows each stage from the sum
// to the byte, and its byte is the pixel read back within 2 units; the
// plain space shows none of them.
TEST_F(ProbeGLTest, TheBlockShowsEachStageToThePixelInEachSpace) {
    const Setting* probe = FindSetting("probe");
    ASSERT_NE(nullptr, probe);
    const struct {
        const char* name;
        bool linear;
        double exposure;
        std::vector<const char*> stages;
    } spaces[] = {
        {"display", false, 1.0, {}},
        {"display at 1.5", false, 1.5, {"stage.sum = (", "stage.exposed = (", "stage.clamped = (", "stage.8bit = ("}},
        {"linear", true, 1.0,
         {"stage.linear = (", "stage.exposed = (", "stage.clamped = (", "stage.encoded = (", "stage.8bit = ("}},
        {"linear at 2", true, 2.0,
         {"stage.linear = (", "stage.exposed = (", "stage.clamped = (", "stage.encoded = (", "stage.8bit = ("}},
    };
    testing::internal::CaptureStdout();
    for (const auto& space : spaces) {
        theScene.space.linear = space.linear;
        theScene.space.exposure = space.exposure;
        UploadGlobal(theScene, theScene.sceneGlobal);
        SettingValue v;
        v.v[0] = 1.0;
        v.v[1] = 780;  // on the red sphere, towards the light
        v.v[2] = 530;
        ChangeSetting(*probe, v);
        RenderScene();
        ExplainAfterFrame(kSize, kSize);
        std::vector<std::string> found;
        int byte[3] = {-1, -1, -1}, pixel[3] = {-1, -1, -1};
        for (const std::string& line : ProbeLines()) {
            if (line.compare(0, 6, "stage.") == 0) {
                found.push_back(line.substr(0, line.find('(') + 1));
            }
            std::sscanf(line.c_str(), "stage.8bit = (%d, %d, %d)", &byte[0], &byte[1], &byte[2]);
            std::sscanf(line.c_str(), "pixel = (%d, %d, %d)", &pixel[0], &pixel[1], &pixel[2]);
        }
        EXPECT_EQ(std::vector<std::string>(space.stages.begin(), space.stages.end()), found) << space.name;
        ASSERT_GE(pixel[0], 0) << space.name << ": no pixel line";
        for (int c = 0; c < 3 && !space.stages.empty(); c++) {
            EXPECT_NEAR(pixel[c], byte[c], kTolerance) << space.name << ", channel " << c;
        }
    }
    testing::internal::GetCapturedStdout();
    theScene.space = LightingSpace();
    UploadGlobal(theScene, theScene.sceneGlobal);
    SettingValue off;
    ChangeSetting(*probe, off);
}

// A comparison's divider and labels are the window's own colours: in linear
// light they stand over the written picture as they do in the display's
// values, byte for byte, while the spheres beside them differ.
TEST_F(ProbeGLTest, AComparisonsDividerAndLabelsAreTheSameInEitherSpace) {
    theComparison.mode = 1;
    std::vector<std::uint8_t> shown[2];
    for (int linear = 0; linear < 2; linear++) {
        theScene.space.linear = linear == 1;
        UploadGlobal(theScene, theScene.sceneGlobal);
        RenderScene();
        shown[linear] = ReadRgba(kSize, kSize);
    }
    const int split = DividerColumn(theComparison, 0, kSize, kSize);
    theComparison = Comparison();
    theScene.space = LightingSpace();
    UploadGlobal(theScene, theScene.sceneGlobal);
    const auto at = [&](int linear, int x, int row) { return &shown[linear][(static_cast<std::size_t>(row) * kSize + x) * 4]; };
    for (int row = 0; row < kSize; row += 50) {
        EXPECT_EQ(204, at(0, split, row)[0]) << "row " << row;
        EXPECT_EQ(at(0, split, row)[0], at(1, split, row)[0]) << "row " << row;
    }
    // The labels' letters, in the top rows above the spheres.
    int letters = 0;
    for (int row = kSize - 40; row < kSize; row++) {
        for (int x = 0; x < kSize; x++) {
            const std::uint8_t* plain = at(0, x, row);
            if (x != split && plain[0] > 0) {
                letters++;
                EXPECT_EQ(plain[0], at(1, x, row)[0]) << x << "," << row;
            }
        }
    }
    EXPECT_GT(letters, 50) << "no label in the top rows";
    EXPECT_NE(shown[0], shown[1]) << "the spheres are alike in both spaces";
}
