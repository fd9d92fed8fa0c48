// The probe's equation against the real shaders: the scene drawn with the
// Phong program, and for pixels of every ring sphere the total the probe
// computes on the host against the pixel read back, in a table of states.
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

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "lab/Explain.h"
#include "lab/Settings.h"
#include "scene/Probe.h"
#include "scene/Scene.h"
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
    for (const auto& state : states) {
        // Each state changes only the global record and the first light.
        const phGlobal global = theScene.sceneGlobal;
        const phLight light = theScene.sceneLight;
        state.change(theScene);
        theScene.sceneGlobal.Upload();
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
                const std::uint8_t* drawn = &pixels[(static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4];
                const double expected[3] = {at.total.x, at.total.y, at.total.z};
                for (int c = 0; c < 3; c++) {
                    EXPECT_NEAR(255.0 * expected[c], drawn[c], kTolerance)
                        << state.state << ", sphere " << k + 1 << " at " << x << "," << y << ", channel " << c;
                }
                compared++;
            }
        }
        EXPECT_EQ(30, compared);
        theScene.sceneGlobal = global;
        theScene.sceneLight = light;
        theScene.sceneGlobal.Upload();
    }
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
