// The settings model on the host: where each change lands, what the text
// forms accept, Reset, and the arguments that restore a state. No OpenGL
// context exists here, so the only settings changed are those whose effect
// needs none (the lighting module's uploads do nothing before a program is
// registered).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lab/CommandWords.h"
#include "lab/NumberText.h"
#include "lab/Settings.h"
#include "scene/Scene.h"
#include "messages/Messages.h"
#include "tests/support/PlatformRuntime.h"
#include "tests/support/TempFolder.h"

namespace {

// Components left out stay zero, so one helper serves single numbers, colours and the marked
// forms: for probe the first number is the form (0 off, 1 a pixel, 2 a point of the scene), for
// compare.at the second marks a point of the scene. Values built here go to ChangeSetting without
// passing through the text parser.
SettingValue Value(double x, double y = 0.0, double z = 0.0) {
    SettingValue v;
    v.v[0] = x;
    v.v[1] = y;
    v.v[2] = z;
    return v;
}

// Changes a setting by its text, as NAME=VALUE. ASSERT_TRUE needs a function returning void and
// leaves just this helper when it fails: the calling test is marked failed but runs on, so a
// misspelt row can show a second failure at the check that follows.
void Set(const char* assignment) {
    std::string error;
    ASSERT_TRUE(ApplyAssignment(assignment, &error)) << assignment << ": " << error;
}

// The program's state as it starts: the scene's and the values kept beside it.
void StartAfresh() {
    // The settings live in process-wide globals, so each of them that a case may change has to be
    // put back here. A setting stored anywhere else would carry over from one row or test to the
    // next until it gets a line of its own in this function.
    SetStartValues(theScene);
    theComparison = Comparison();
    theLab.probe = ProbePlace();
    theLab.windowFollowsDisplay = false;
}

// Writes the text as the named file of the folder; its path.
std::string WriteIn(const TempFolder& folder, const std::string& name, const std::string& text) {
    // The text is written in binary mode, so that "\n" reaches the file as one byte on each
    // system. The check on the open is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value; the write is therefore skipped by hand when the open fails.
    const std::string path = folder.Utf8(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, file) << path;
    if (file != nullptr) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    return path;
}

// Counts line ends, so a last line without "\n" does not count and an empty text gives 0. The cast
// to int lets EXPECT_EQ compare it with plain int literals without a signedness warning.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Puts the global state back on both sides of a test: before, so that the test does not depend on
// what ran earlier, and after, so that tests outside this fixture find the start state too.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { StartAfresh(); }
    void TearDown() override { StartAfresh(); }
};

// The settings of a loaded model, which only a build that loads models has,
// with a folder for the files a case writes.
class ModelSettingsTest : public SettingsTest {
protected:
    // The base's SetUp runs first, so the state is fresh even where the test is then skipped.
    // GTEST_SKIP returns from this function and keeps GoogleTest from running the test's body;
    // TearDown still runs.
    void SetUp() override {
        SettingsTest::SetUp();
        if (!kSceneLoadsModels) {
            GTEST_SKIP() << "this build loads no model files";
        }
    }
    // GoogleTest makes a new fixture object for each test, so each test gets its own TempFolder
    // object and no test reads a file that another wrote through it.
    TempFolder folder{"orvanel-settings-model"};
};

}  // namespace

// Table-driven: each row pairs an assignment with a question about the state that must be false at
// the start and true afterwards. Many rows also look at a neighbouring field, so a change that
// lands in two places fails: mesh.slices=40 must leave the stacks at 16, and wireframe.overlay=on
// must leave wireframeMode off.
TEST_F(SettingsTest, EachChangeLandsInItsField) {
    // A reference, not a copy: StartAfresh and Set change theScene itself, and the rows' questions
    // have to see those changes.
    const SceneState& s = theScene;
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // below. Rows about the comparison, the probe or the window ignore the scene they are handed
    // and read theComparison or theLab.
    const struct {
        const char* assignment;
        bool (*landed)(const SceneState&);
    } cases[] = {
        {"emissive=off", [](const SceneState& s) { return !s.sceneGlobal.EnableEmissive; }},
        {"ambient=off", [](const SceneState& s) { return !s.sceneGlobal.EnableAmbient; }},
        {"diffuse=off", [](const SceneState& s) { return !s.sceneGlobal.EnableDiffuse; }},
        {"specular=off", [](const SceneState& s) { return !s.sceneGlobal.EnableSpecular; }},
        {"localviewer=off", [](const SceneState& s) { return !s.sceneGlobal.LocalViewer; }},
        {"halfway=on", [](const SceneState& s) { return s.sceneGlobal.UseHalfwayVector; }},
        {"paused=on", [](const SceneState& s) { return !s.runAnimation; }},
        {"angle=1.5", [](const SceneState& s) { return s.lightAngle == 1.5; }},
        {"step=0.05", [](const SceneState& s) { return s.lightStep == 0.05; }},
        {"mesh.slices=40", [](const SceneState& s) { return s.theSphere.GetNumSlices() == 40 && s.theSphere.GetNumStacks() == 16; }},
        {"mesh.stacks=3", [](const SceneState& s) { return s.theSphere.GetNumStacks() == 3 && s.theSphere.GetNumSlices() == 16; }},
        {"shading=flat", [](const SceneState& s) { return s.shapes.flat && s.useGouraud; }},
        {"compare=flat", [](const SceneState&) { return theComparison.mode == 4; }},
        {"shape=torus", [](const SceneState& s) { return s.shapes.shape == static_cast<int>(SceneShape::kTorus); }},
        {"shape.slices=1", [](const SceneState& s) { return s.shapes.slices == 1 && s.shapes.stacks == 16; }},
        {"shape.stacks=256", [](const SceneState& s) { return s.shapes.stacks == 256 && s.shapes.slices == 16; }},
        {"cube.smooth=on", [](const SceneState& s) { return s.shapes.cubeSmooth; }},
        {"floor=on", [](const SceneState& s) { return s.shapes.floor; }},
        {"wireframe.overlay=on", [](const SceneState& s) { return s.shapes.overlay && !s.wireframeMode; }},
        {"lights=3", [](const SceneState& s) { return s.sceneGlobal.NumLights == 3; }},
        {"light1.directional=on", [](const SceneState& s) { return s.sceneLight.IsDirectional; }},
        {"light1.enabled=off", [](const SceneState& s) { return !s.sceneLight.IsEnabled; }},
        {"light3.attenuated=on", [](const SceneState& s) { return s.extraLights[1].IsAttenuated; }},
        {"light8.spot=on", [](const SceneState& s) { return s.extraLights[6].IsSpotLight; }},
        {"light2.ambient=0.1,0.2,0.3",
         [](const SceneState& s) { const VectorR3& c = s.extraLights[0].AmbientColor; return c.x == 0.1 && c.y == 0.2 && c.z == 0.3; }},
        {"light1.diffuse=0,0.5,1",
         [](const SceneState& s) { const VectorR3& c = s.sceneLight.DiffuseColor; return c.x == 0 && c.y == 0.5 && c.z == 1; }},
        {"light4.specular=1,0,0", [](const SceneState& s) { return s.extraLights[2].SpecularColor.x == 1 && s.extraLights[2].SpecularColor.y == 0; }},
        {"light5.attenuation=1,0.25,0.0625",
         [](const SceneState& s) { const phLight& l = s.extraLights[3]; return l.ConstantAttenuation == 1.0f && l.LinearAttenuation == 0.25f && l.QuadraticAttenuation == 0.0625f; }},
        {"light6.spotexponent=12", [](const SceneState& s) { return s.extraLights[4].SpotExponent == 12.0f; }},
        {"ring.specular=0.5,0.25,0", [](const SceneState& s) {
             // One setting writes the material of the whole ring, so each sphere is checked and
             // the first that differs fails the row. The numbers 0.5, 0.25 and 0 are exact in
             // binary, so comparing with != is sound whatever precision they are kept in.
             for (const RingSphere& r : s.ring) {
                 if (r.material.SpecularColor.x != 0.5 || r.material.SpecularColor.y != 0.25 || r.material.SpecularColor.z != 0) return false;
             }
             return true; }},
        {"ring.exponent=256", [](const SceneState& s) {
             // As with the specular colour, a single setting must reach each sphere of the ring.
             // 256 is also the top of the setting's range, so the row shows that the upper bound
             // itself is accepted.
             for (const RingSphere& r : s.ring) {
                 if (r.material.SpecularExponent != 256.0f) return false;
             }
             return true; }},
        {"probe=536,300", [](const SceneState&) { const ProbePlace& p = theLab.probe; return p.on && p.x == 536 && p.y == 300; }},
        {"compare=halfway", [](const SceneState&) { return theComparison.mode == 2; }},
        {"global.ambient=0.1,0.2,0.3", [](const SceneState& s) {
             return s.sceneGlobal.GlobalAmbientColor.x == 0.1 && s.sceneGlobal.GlobalAmbientColor.z == 0.3; }},
        {"sphere3.diffuse=1,0,0.5", [](const SceneState& s) {
             // Names count from 1 and the array from 0, so sphere3 is ring[2]. The second sphere
             // must keep its starting diffuse red of 0.5 and the third its ambient of 0, which
             // shows that the change reached one sphere and one colour.
             return s.ring[2].material.DiffuseColor.x == 1 && s.ring[2].material.DiffuseColor.z == 0.5 &&
                    s.ring[1].material.DiffuseColor.x == 0.5 && s.ring[2].material.AmbientColor.x == 0; }},
        {"sphere6.ambient=0,1,0", [](const SceneState& s) {
             // sphere6 is ring[5]. Its diffuse green must still be 0, so an ambient colour written
             // into the diffuse field would fail here.
             return s.ring[5].material.AmbientColor.y == 1 && s.ring[5].material.DiffuseColor.y == 0; }},
        {"compare.at=0.25", [](const SceneState&) { return theComparison.at == 0.25 && !theComparison.atInScene; }},
        {"compare.at=@2.93", [](const SceneState&) { return theComparison.at == 2.93 && theComparison.atInScene; }},
        {"compare.at=@-16384", [](const SceneState&) { return theComparison.at == -16384 && theComparison.atInScene; }},
        {"compare.at=@0.5", [](const SceneState&) { return theComparison.at == 0.5 && theComparison.atInScene; }},
        {"probe=0,16384", [](const SceneState&) { const ProbePlace& p = theLab.probe; return p.on && p.x == 0 && p.y == 16384; }},
        {"probe=@2.5025,-0.3575", [](const SceneState&) {
             // The @ form fills sceneX and sceneY and sets inScene, where the pixel form fills x
             // and y. A negative coordinate is allowed here, though the pixel form refuses one.
             const ProbePlace& p = theLab.probe;
             return p.on && p.inScene && p.sceneX == 2.5025 && p.sceneY == -0.3575; }},
        {"probe=@-16384,16384", [](const SceneState&) {
             const ProbePlace& p = theLab.probe;
             return p.on && p.inScene && p.sceneX == -16384 && p.sceneY == 16384; }},
        {"window.scale=auto", [](const SceneState&) { return theLab.windowFollowsDisplay; }},
    };
    // Each row starts from the fresh state, so the rows can stand in any order.
    for (const auto& c : cases) {
        StartAfresh();
        // Shows that the row can fail at all: had the start state already answered true, an
        // assignment that did nothing would pass. A new row must therefore ask for something other
        // than the start value.
        ASSERT_FALSE(c.landed(s)) << c.assignment << " holds already at the start";
        Set(c.assignment);
        EXPECT_TRUE(c.landed(s)) << c.assignment;
    }
}

// The camera's settings land in the camera, held to its bounds (as the
// panel's widgets and the gestures change them), and the view matrix
// follows at once, before any frame; the top view ignores the orbit's
// numbers.
TEST_F(SettingsTest, TheCameraSettingsMoveTheView) {
    // Each row is a list of changes made in order from the fresh state, then the camera's numbers
    // and the depth expected. The numbers go through ChangeSetting, which holds them to the range
    // instead of refusing them: a distance of 400 becomes 40, a pitch of -120 becomes -89, a field
    // of view of 1 becomes 10, and a yaw of -200 becomes -180 and is not wrapped round to 160.
    const struct {
        std::vector<std::pair<const char*, double>> changes;
        double yaw, pitch, distance, fov;
        // In the orbit view the centre lies straight ahead at the camera's distance, and eye space
        // looks along negative z, so a distance of 9 gives -9. Without "camera" set to 1 it stays
        // at -6 even when the distance is changed to 9.
        double eyeZ;  // the scene's centre in eye space
    } cases[] = {
        {{}, 0, 30, 12, 40, -6.0},
        {{{"camera.yaw", 45}, {"camera.distance", 9}}, 45, 30, 9, 40, -6.0},
        {{{"camera", 1}}, 0, 30, 12, 40, -12.0},
        {{{"camera", 1}, {"camera.distance", 9}}, 0, 30, 9, 40, -9.0},
        {{{"camera", 1}, {"camera.distance", 400}}, 0, 30, 40, 40, -40.0},
        {{{"camera", 1}, {"camera.distance", 1}}, 0, 30, 4, 40, -4.0},
        {{{"camera", 1}, {"camera.pitch", 90}}, 0, 89, 12, 40, -12.0},
        {{{"camera", 1}, {"camera.pitch", -120}}, 0, -89, 12, 40, -12.0},
        {{{"camera", 1}, {"camera.yaw", -200}, {"camera.fov", 1}}, -180, 30, 12, 10, -12.0},
        {{{"camera", 1}, {"camera.fov", 75}, {"camera.ortho", 1}}, 0, 30, 12, 75, -12.0},
    };
    for (const auto& c : cases) {
        StartAfresh();
        std::string name = "the start";
        for (const auto& change : c.changes) {
            // The number is handed over directly, so "camera" is given as 1 here where the text
            // form says orbit. FindSetting's result is used at once, so each name in the rows must
            // be one the table has.
            ChangeSetting(*FindSetting(change.first), Value(change.second));
            // Overwritten on each pass, so a failure is labelled with the row's last change, not
            // with all of them.
            name = std::string(change.first) + " " + std::to_string(change.second);
        }
        const Camera& camera = theScene.camera;
        EXPECT_EQ(c.yaw, camera.yaw) << name;
        EXPECT_EQ(c.pitch, camera.pitch) << name;
        EXPECT_EQ(c.distance, camera.distance) << name;
        EXPECT_EQ(c.fov, camera.fov) << name;
        VectorR3 centre(0.0, 0.0, 0.0);
        // No frame is drawn between the change and this line, so the matrix has to have been
        // brought up to date by ChangeSetting itself. Exact equality is not asked for, since the
        // matrix comes from sines and cosines and carries rounding error.
        theScene.viewMatrix.TransformPoint(centre);
        EXPECT_NEAR(c.eyeZ, centre.z, 1e-12) << name;
    }
    // A panned centre moves the view with it; the copied line carries the
    // whole view.
    StartAfresh();
    // A yaw and a target are set together on purpose: with the view turned by 30 degrees, the
    // target lands on the axis only if the move and the rotation are combined in the right order.
    Set("camera=orbit");
    Set("camera.yaw=30");
    Set("camera.target=1,-2,0.5");
    Set("camera.ortho=on");
    VectorR3 target(1.0, -2.0, 0.5);
    theScene.viewMatrix.TransformPoint(target);
    // The target must fall in the middle of the view, at x and y zero in eye space. Its depth is
    // not checked here; the rows above cover that.
    EXPECT_NEAR(0.0, target.x, 1e-12);
    EXPECT_NEAR(0.0, target.y, 1e-12);
    // The arguments come in an order of their own, not in the order of the changes: camera.ortho
    // was set after camera.target but is listed before it. The pitch, distance and field of view
    // are missing because they are still at their start.
    const std::vector<std::string> expected = {"--set", "camera=orbit", "--set", "camera.yaw=30", "--set",
                                               "camera.ortho=on", "--set", "camera.target=1,-2,0.5"};
    EXPECT_EQ(expected, SettingsArguments());
}

TEST_F(SettingsTest, TheCutOffIsKeptAsItsCosine) {
    // The expected cosines are worked out by the same library call and narrowed to float instead
    // of being written as numbers: the cosine of 90 degrees taken from a rounded angle is a tiny
    // number, not exactly 0, and the comparison below is exact.
    const struct {
        const char* assignment;
        float cosine;
    } cases[] = {
        {"light2.cutoff=0", 1.0f},
        {"light2.cutoff=60", static_cast<float>(LibraryCos(60 * 0.017453292519943295))},
        {"light2.cutoff=90", static_cast<float>(LibraryCos(90 * 0.017453292519943295))},
    };
    for (const auto& c : cases) {
        Set(c.assignment);
        // Light 1 is sceneLight and the others follow in extraLights, so light2 is element 0. Each
        // row overwrites the same field, so no fresh start is needed between them.
        EXPECT_EQ(c.cosine, theScene.extraLights[0].SpotCosCutoff) << c.assignment;
    }
    // Read back as an angle, it prints as it was written.
    Set("light2.cutoff=25.5");
    // The angle is narrowed to a float cosine and turned back by an arc cosine, which misses 25.5
    // in the far digits. Printing CurrentValue would show those digits; FormatStoredValue has to
    // find the short text that leads to the same stored cosine, and the two checks below hold that
    // difference in place.
    const Setting* cutoff = FindSetting("light2.cutoff");
    EXPECT_NE(25.5, CurrentValue(*cutoff).v[0]) << "the angle read back from the cosine is the one written";
    EXPECT_EQ("25.5", FormatStoredValue(*cutoff, theScene));
}

TEST_F(SettingsTest, AStoredValuePrintsAsTheShortestTextThatStoresItAgain) {
    // How a number prints depends on how it is stored. 0.05f widened to double is about
    // 0.0500000007, yet a field kept as a float stores the same value for it as for 0.05, so both
    // print 0.05. A field kept as a double tells them apart: 0.1f prints as 0.10000000149011612.
    // TypedDouble turns a float into the double its short text names, so 0.07f prints as 0.07 even
    // in step.
    const struct {
        const char* name;
        SettingValue value;  // as the keys, --set or the panel's float fields hand it over
        const char* text;
    } cases[] = {
        // Kept in single precision: the double read back is not the one typed.
        {"light1.attenuation", Value(1, 0.05, 0), "1,0.05,0"},
        {"light1.attenuation", Value(1, 0.05f, 0), "1,0.05,0"},
        {"light3.attenuation", Value(0, 1e-5, 1000), "0,1e-05,1000"},
        {"light4.spotexponent", Value(12.3), "12.3"},
        {"ring.exponent", Value(1), "1"},
        {"ring.exponent", Value(256), "256"},
        // Kept as a single-precision cosine, read back through acos.
        {"light2.cutoff", Value(30), "30"},
        {"light2.cutoff", Value(0), "0"},
        {"light2.cutoff", Value(90), "90"},
        {"light2.cutoff", Value(12.25f), "12.25"},
        {"light2.cutoff", Value(25.5), "25.5"},
        {"light2.cutoff", Value(0.1), "0.1"},
        {"light2.cutoff", Value(89.99), "89.99"},
        // A panel's float field, kept as the double of the float's text.
        {"step", Value(TypedDouble(0.07f)), "0.07"},
        {"light1.diffuse", Value(TypedDouble(0.9f), 0.2, TypedDouble(0.3f)), "0.9,0.2,0.3"},
        {"light1.attenuation", Value(1, TypedDouble(0.07f), 0), "1,0.07,0"},
        // Kept as doubles: as many digits as the double needs.
        {"light2.diffuse", Value(0.1, 0.2, 0.3), "0.1,0.2,0.3"},
        {"light2.diffuse", Value(0, 0, 1), "0,0,1"},
        {"ring.specular", Value(0.1f, 0.5, 1), "0.10000000149011612,0.5,1"},
        {"angle", Value(0.7f), "0.699999988079071"},
        {"angle", Value(6.283185307179586), "6.283185307179586"},
        {"step", Value(0.1), "0.1"},
        {"step", Value(0), "0"},
        // Whole numbers, never with an exponent.
        {"lights", Value(8), "8"},
        {"mesh.slices", Value(3), "3"},
        {"mesh.stacks", Value(255), "255"},
        {"mesh.slices", Value(100), "100"},
        {"shape", Value(5), "sphere"},
        {"shape.slices", Value(1), "1"},
        {"shape.stacks", Value(256), "256"},
        {"cube.smooth", Value(1), "on"},
        {"shading", Value(1), "phong"},
        {"shading", Value(2), "flat"},
        {"light5.spot", Value(1), "on"},
        {"probe", Value(1, 536, 300), "536,300"},
        {"probe", Value(0, 536, 300), "off"},
        // A point of the scene, as a click finds it at a pixel's centre.
        {"probe", Value(2, 2.5025, 0.3575), "@2.5025,0.3575"},
        {"probe", Value(2, 0.1 + 0.2, -1.0 / 3.0), "@0.30000000000000004,-0.3333333333333333"},
        {"probe", Value(2, 0, -16384), "@0,-16384"},
        {"probe", Value(2, 1e-7, 5.5), "@1e-07,5.5"},
        // The divider's fraction, or the x of the scene's plane it passes through.
        {"compare.at", Value(0.7), "0.7"},
        {"compare.at", Value(2.93, kPointInScene), "@2.93"},
        {"compare.at", Value(0.1 + 0.2, kPointInScene), "@0.30000000000000004"},
        {"compare.at", Value(-16384, kPointInScene), "@-16384"},
        {"compare.at", Value(0.5, kPointInScene), "@0.5"},
        {"compare", Value(3), "localviewer"},
        {"compare", Value(0), "off"},
    };
    for (const auto& c : cases) {
        StartAfresh();
        const Setting& setting = *FindSetting(c.name);
        ChangeSetting(setting, c.value);
        // Read before the next fresh start, since this is the value that the printed text has to
        // bring back.
        const SettingValue stored = CurrentValue(setting);
        EXPECT_EQ(c.text, FormatStoredValue(setting, theScene)) << c.name;
        // What --set reads from the text is stored as the same value again.
        StartAfresh();
        // The state was reset just above, so the value compared below comes from the text alone
        // and not from the ChangeSetting before it. All three components are compared, which
        // covers the form of a probe and the mark of compare.at as well as the numbers.
        Set((std::string(c.name) + "=" + c.text).c_str());
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(stored.v[i], CurrentValue(setting).v[i]) << c.name << "=" << c.text;
        }
    }
}

TEST_F(SettingsTest, ValuesOutsideTheirFormOrRangeAreRefused) {
    // The shape's words, a model among them where this build loads one.
    const std::string shapes = std::string("bad value for shape: it takes plane|cube|cylinder|torus|sphere|") +
                               (kSceneLoadsModels ? "model|" : "") + "ring";
    // The strings are std::string because the shape rows use a text built at run time. The whole
    // message is compared, so a changed range or word list in the settings table means changing
    // the rows here too. A missing "=" counts as a bad value, and an empty name as an unknown
    // setting.
    const struct {
        std::string assignment;
        std::string error;
    } cases[] = {
        {"lights=0", "bad value for lights: it takes 1..8"},
        {"lights=9", "bad value for lights: it takes 1..8"},
        {"lights=2.5", "bad value for lights: it takes 1..8"},
        {"lights=", "bad value for lights: it takes 1..8"},
        {"lights", "bad value for lights: it takes 1..8"},
        {"lights= 2", "bad value for lights: it takes 1..8"},
        {"specular=yes", "bad value for specular: it takes on|off"},
        {"shading=faceted", "bad value for shading: it takes phong|flat|gouraud"},
        {"step=0.2", "bad value for step: it takes 0..0.1"},
        {"shape=", shapes},
        {"shape=models", shapes},
        {"shape.slices=0", "bad value for shape.slices: it takes 1..256"},
        {"shape.stacks=257", "bad value for shape.stacks: it takes 1..256"},
        {"shape.stacks=2.5", "bad value for shape.stacks: it takes 1..256"},
        {"floor=yes", "bad value for floor: it takes on|off"},
        {"step=nan", "bad value for step: it takes 0..0.1"},
        {"step=inf", "bad value for step: it takes 0..0.1"},
        {"step=0x0.1p1", "bad value for step: it takes 0..0.1"},
        {"light1.diffuse=1,1", "bad value for light1.diffuse: it takes R,G,B each 0..1"},
        {"light1.diffuse=1,1,1,1", "bad value for light1.diffuse: it takes R,G,B each 0..1"},
        {"light1.diffuse=1,1.5,1", "bad value for light1.diffuse: it takes R,G,B each 0..1"},
        {"light1.cutoff=91", "bad value for light1.cutoff: it takes 0..90"},
        {"ring.exponent=0.5", "bad value for ring.exponent: it takes 1..256"},
        {"probe=536", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=536,300,1", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=5.5,300", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=-1,300", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=536,16385", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=on", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@1", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@1,2,3", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@-16384.5,0", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@0,16385", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@nan,0", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@ 1,2", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=1,@2", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=@@1,2", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"compare=on", "bad value for compare: it takes shading|halfway|localviewer|flat|off"},
        {"compare.at=0.99", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=-2.93", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@16384.5", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@-16385", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@nan", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@ 1", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@1,2", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=@@1", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"compare.at=1@", "bad value for compare.at: it takes 0.05..0.95|@X -16384..16384"},
        {"window.scale=2", "bad value for window.scale: it takes auto|1"},
        {"window.scale=on", "bad value for window.scale: it takes auto|1"},
        {"light9.spot=on", "unknown setting 'light9.spot' (Orvanel --list-settings names them all)"},
        {"light0.spot=on", "unknown setting 'light0.spot' (Orvanel --list-settings names them all)"},
        {"=on", "unknown setting '' (Orvanel --list-settings names them all)"},
    };
    // There is no fresh start between the rows: a refused text must leave the state alone, so all
    // of them run on one state that is looked at once at the end.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ApplyAssignment(c.assignment, &error)) << c.assignment;
        EXPECT_EQ(c.error, error) << c.assignment;
    }
    // Nothing of it reached the scene.
    EXPECT_EQ(1, theScene.sceneGlobal.NumLights);
    // The start step. A text outside the range is refused, where ChangeSetting would hold the
    // value to the range: had step=0.2 been clamped instead, 0.1 would stand here.
    EXPECT_EQ(0.02, theScene.lightStep);
}

// A text takes one line of UTF-8 as it is written, and nothing else: no
// control character, no byte that starts or continues no character, no
// overlong form or surrogate.
TEST_F(ModelSettingsTest, ATextTakesOneLineOfUtf8) {
    // The refused bytes each break one rule: \xff starts no character, \xc3 alone lacks its second
    // byte, "\xc3(" has a second byte that continues nothing, \xc0\xaf is a two-byte form of "/",
    // \xed\xa0\x80 is the surrogate U+D800, and \xf4\x90\x80\x80 would be U+110000, one past the
    // last code point. The last two rows put the limit at 4096 bytes.
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {"", true},
        {"models/cube.obj", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82.obj", true},
        {"a\tb", false},
        {"a\nb", false},
        {"a\x7f", false},
        {"\xff", false},
        {"\xc3", false},
        {"\xc3(", false},
        {"\xc0\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {std::string(4096, 'a'), true},
        {std::string(4097, 'a'), false},
    };
    for (const auto& c : cases) {
        Assignment assignment;
        std::string error;
        // This parses without applying, so no row needs a file of that name to exist.
        EXPECT_EQ(c.taken, ParseAssignment("model=" + c.text, &assignment, &error)) << c.text;
        if (c.taken) {
            EXPECT_EQ(c.text, assignment.value.text);
        } else {
            // A text that is too long and one with a bad byte give the same message, so the caller
            // cannot tell from it which rule was broken.
            EXPECT_EQ("bad value for model: it takes a line of UTF-8 text (empty for none)", error);
        }
    }
}

// model=FILE loads the file and shows it in the shape's place; a refused
// file, or shape=model before any model, changes nothing and says why in
// one line; the empty path lets the model go. Where no model loads, the
// word is refused with the reason.
TEST_F(SettingsTest, AModelLoadsInTheShapesPlaceAndARefusalChangesNothing) {
    // In a build without models the word gets a message of its own, not the usual list of what
    // shape takes, and the model setting is absent from the table altogether. The test then ends
    // as passed, not skipped, because this is behaviour it checks.
    if (!kSceneLoadsModels) {
        std::string error;
        EXPECT_FALSE(ApplyAssignment("shape=model", &error));
        EXPECT_EQ("shape=model is not taken here: the page loads no model files yet (the desktop builds do)", error);
        EXPECT_EQ(nullptr, FindSetting("model"));
        return;
    }
    // A folder of its own, since this test uses the plain fixture: ModelSettingsTest would skip it
    // in just the builds that the branch above is for.
    TempFolder folder("orvanel-settings-model");
    const auto write = [&](const std::string& name, const std::string& text) { return WriteIn(folder, name, text); };
    // Eight corners and six four-sided faces. Each face is split into two triangles, which is
    // where the 12 in the steps below comes from.
    const std::string cube = write("cube.obj",
                                   "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nv 0 0 2\nv 2 0 2\nv 2 2 2\nv 0 2 2\n"
                                   "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n");
    // A file that opens but holds no geometry, beside one that cannot be opened at all, so that
    // both ways of refusing a file are tried.
    const std::string empty = write("empty.obj", "");
    const std::string missing = folder.Utf8("missing.obj");
    // The steps are one story and their order matters: each starts from the state the last one
    // left. A refused file keeps the cube that was loaded, another shape keeps the model in memory
    // so that shape=model brings it back, and letting the model go while it is shown returns to
    // ring, the starting shape.
    const struct {
        std::string assignment;
        const char* shape;     // the shape's word after it
        std::string path;      // the model's
        int triangles;
        // Just the start is given, as the rest of a loader's message is not this test's concern.
        std::string said;      // the start of what it said on standard error, if anything
    } steps[] = {
        {"shape=model", "ring", "", 0,
         "Orvanel: shape=model shows a model once one is loaded (model=FILE); the shape stays ring.\n"},
        {"shape=cube", "cube", "", 0, ""},
        {"model=" + missing, "cube", "", 0, "LoadModelFile: Model file " + missing + " could not be opened"},
        {"model=" + cube, "model", cube, 12, ""},
        {"shape=torus", "torus", cube, 12, ""},
        {"shape=model", "model", cube, 12, ""},
        {"model=" + empty, "model", cube, 12, "LoadModelFile: Model file " + empty + " "},
        {"model=", "ring", "", 0, ""},
    };
    for (const auto& step : steps) {
        // A new collector for each step, made before the change, so that it holds what that step
        // said and nothing earlier.
        MessageCollector messages;
        // Set expects success even in the steps that end in a refusal: the text itself is well
        // formed, so ApplyAssignment returns true, and the refusal shows in the unchanged state
        // and in the message.
        Set(step.assignment.c_str());
        EXPECT_STREQ(step.shape, SceneShapeWord(theScene.shapes.shape)) << step.assignment;
        EXPECT_EQ(step.path, theScene.shapes.model.path) << step.assignment;
        EXPECT_EQ(step.triangles, theScene.shapes.model.mesh.TriangleCount()) << step.assignment;
        EXPECT_EQ(step.said, messages.Messages().substr(0, step.said.size())) << step.assignment;
        // This is the check that a quiet step was quiet: with an empty expected text, the
        // comparison of beginnings above holds whatever was said. It also keeps a refusal to a
        // single line.
        EXPECT_EQ(step.said.empty() ? 0 : 1, Lines(messages.Messages()))
            << step.assignment << ": " << messages.Messages();
    }
}

// model.normals makes a file's missing normals smooth or each face's own,
// loading a model that is there again: on a low pyramid the apex's normal
// is straight up when smooth and tilted with its face when not.
TEST_F(ModelSettingsTest, TheMadeNormalsAreSmoothOrByFaceAndReloadTheModel) {
    // The file gives no normals, so the loader has to make them. The base is two units wide and
    // the apex 0.2 high, so each side's normal has a z of 1 / sqrt(1 + 0.04), about 0.981, while
    // the four together average to straight up. The limits 0.999 and 0.9999 below lie between the
    // two.
    const std::string path =
        WriteIn(folder, "roof.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nv 0 0 0.2\nf 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\n");
    // The least z of a normal at the apex, the highest corner.
    const auto apexNormalZ = [] {
        const MeshData& mesh = theScene.shapes.model.mesh;
        // The starting values are out of reach: a corner of the model is higher than -1e30, and no
        // component of a unit normal comes up to 2.
        float top = -1e30f, least = 2.0f;
        for (int v = 0; v < mesh.VertexCount(); v++) {
            // The vertices lie one after another in a flat array of floats, kMeshStrideFloats
            // apart. The position comes first, so its z is at offset 2.
            top = std::max(top, mesh.vertices[v * kMeshStrideFloats + 2]);
        }
        for (int v = 0; v < mesh.VertexCount(); v++) {
            // Two passes are needed because the highest z has to be known before its vertices can
            // be picked out. Exact equality serves, since top was copied from this array. With
            // normals by face the apex can occur once for each face, so all its copies are looked
            // at.
            if (mesh.vertices[v * kMeshStrideFloats + 2] == top) {
                least = std::min(least, mesh.vertices[v * kMeshStrideFloats + kMeshNormalOffset + 2]);
            }
        }
        // The least of them decides: for the smooth case it shows that no copy of the apex is
        // tilted, and for the other that at least one is.
        return least;
    };
    // The steps run in order on one state. Setting the normals with no model loads nothing, a
    // repeat of the value already set loads nothing, and a real change with a model there reads
    // the file once more.
    const struct {
        std::string assignment;
        bool byFace;
        int loads;  // the lines saying a model loaded
    } steps[] = {
        {"model.normals=face", true, 0},
        {"model=" + path, true, 1},
        {"model.normals=face", true, 0},
        {"model.normals=smooth", false, 1},
        {"model.normals=face", true, 1},
    };
    for (const auto& step : steps) {
        MessageCollector messages;
        Set(step.assignment.c_str());
        EXPECT_EQ(step.byFace, theScene.shapes.model.normalsByFace) << step.assignment;
        // Loading a file prints one line to the ordinary output, so counting lines counts loads. A
        // model loaded twice for one change would show here as 2.
        EXPECT_EQ(step.loads, Lines(messages.Output())) << step.assignment << ": " << messages.Output();
        // The first step comes before any model, so there is no mesh to look at.
        if (!theScene.shapes.model.path.empty()) {
            EXPECT_EQ(4, theScene.shapes.model.mesh.TriangleCount());
            if (step.byFace) {
                EXPECT_LT(apexNormalZ(), 0.999f) << step.assignment;
            } else {
                EXPECT_GT(apexNormalZ(), 0.9999f) << step.assignment;
            }
        }
    }
    // The normals come before the file, so replaying the arguments loads it once with the right
    // normals; the other way round it would be loaded and then loaded again.
    EXPECT_EQ((std::vector<std::string>{"--set", "model.normals=face", "--set", "model=" + path, "--set",
                                        "shape=model"}),
              SettingsArguments());
}

// A loaded model is named before the shape that shows it, so that the
// copied line loads the file before shape=model asks for it, and says where
// the model was centred and how it was scaled when it loads.
TEST_F(ModelSettingsTest, TheArgumentsLoadTheModelBeforeTheyShowIt) {
    // Four triangles whose corners span 4 by 6 by 12. The middle of that box is (2, 3, 6), the
    // corners lie sqrt(4 + 9 + 36) = 7 from it, and 2.5 / 7 gives the 0.357143 in the message.
    const std::string path =
        WriteIn(folder, "wedge.obj", "v 0 0 0\nv 4 0 0\nv 0 6 0\nv 0 0 12\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n");
    // Made before the model is loaded, as the notice is printed during the load.
    MessageCollector messages;
    Set(("model=" + path).c_str());
    EXPECT_EQ("Orvanel: model " + path + ": 4 triangles (normals made), centred on (2, 3, 6) and scaled by " +
                  "0.357143 to fit a sphere of radius 2.5.\n",
              messages.Output());
    // No shape was set by hand: loading the model switched to it, and the arguments still spell
    // that out after the file.
    EXPECT_EQ((std::vector<std::string>{"--set", "model=" + path, "--set", "shape=model"}), SettingsArguments());
}

TEST_F(SettingsTest, ValuesReadAsAPersonWritesThem) {
    // Each row gives two spellings of one value. Leniency covers blanks beside commas, the case of
    // words, and the way a number is written: "+2.930" and "-27.3e-1" read as 2.93 and -2.73.
    const struct {
        const char* written;    // as a person types it, in --set or a panel's field
        const char* canonical;  // as the program writes the same value back
    } cases[] = {
        // Blanks beside a list's commas.
        {"probe=300, 300", "probe=300,300"},
        {"probe=300 ,300", "probe=300,300"},
        {"probe=300 , \t300", "probe=300,300"},
        {"light1.diffuse=0.25, 0.5, 1", "light1.diffuse=0.25,0.5,1"},
        {"light1.attenuation=1,  0.05,0", "light1.attenuation=1,0.05,0"},
        // Words in any case.
        {"specular=ON", "specular=on"},
        {"specular=Off", "specular=off"},
        {"paused=oN", "paused=on"},
        {"shading=Phong", "shading=phong"},
        {"shading=GOURAUD", "shading=gouraud"},
        {"compare=HalfWay", "compare=halfway"},
        {"compare=LocalViewer", "compare=localviewer"},
        {"probe=536,300", "probe=536,300"},
        {"probe=OFF", "probe=off"},
        {"probe=@2.5025, -0.3575", "probe=@2.5025,-0.3575"},
        {"probe=@2.50250, -3.575e-1", "probe=@2.5025,-0.3575"},
        {"probe=@+1,0.0", "probe=@1,0"},
        {"compare.at=@+2.930", "compare.at=@2.93"},
        {"compare.at=@-27.3e-1", "compare.at=@-2.73"},
        {"window.scale=AUTO", "window.scale=auto"},
        {"window.scale=1", "window.scale=1"},
    };
    for (const auto& c : cases) {
        StartAfresh();
        Set(c.canonical);
        // With a char pointer the second argument is a count, so this takes the characters before
        // the "=". Given a std::string instead, the same call would mean the text from that
        // position on.
        const std::string name(c.canonical, std::string(c.canonical).find('='));
        const Setting& setting = *FindSetting(name);
        // The canonical spelling sets what is meant, and this copy outlives the fresh start below,
        // so the written spelling is judged by what it stores itself.
        const SettingValue meant = CurrentValue(setting);
        StartAfresh();
        Set(c.written);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(meant.v[i], CurrentValue(setting).v[i]) << c.written;
        }
        // Still written back in the one form.
        EXPECT_EQ(std::string(c.canonical), name + "=" + FormatStoredValue(setting, theScene)) << c.written;
    }
    // What a person means by none of them stays refused, with what it takes.
    const struct {
        const char* assignment;
        const char* error;
    } refused[] = {
        {"probe=300,,300", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=300, ", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"probe=3 00,300", "bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384"},
        {"specular=onn", "bad value for specular: it takes on|off"},
        {"shading=Phon", "bad value for shading: it takes phong|flat|gouraud"},
        {"light1.diffuse=1, 1, 1, 1", "bad value for light1.diffuse: it takes R,G,B each 0..1"},
        {"light1.diffuse=1 1 1", "bad value for light1.diffuse: it takes R,G,B each 0..1"},
    };
    for (const auto& c : refused) {
        StartAfresh();
        // Fresh for each row, so a message left by the row before cannot stand in for one that was
        // not written.
        std::string error;
        EXPECT_FALSE(ApplyAssignment(c.assignment, &error)) << c.assignment;
        EXPECT_EQ(c.error, error) << c.assignment;
    }
}

TEST_F(SettingsTest, ChangesAreHeldToTheirRange) {
    const Setting* lights = FindSetting("lights");
    // The direct way in, as opposed to the text form, which refuses such numbers: values too low
    // or too high are moved to the nearest bound. 2.6 must stay last in the list, because the
    // check after the loop reads what it left behind.
    for (double n : {-3.0, 0.0, 9.0, 1e9, 2.6}) {
        SettingValue v;
        v.v[0] = n;
        ChangeSetting(*lights, v);
        EXPECT_GE(theScene.sceneGlobal.NumLights, 1) << n;
        EXPECT_LE(theScene.sceneGlobal.NumLights, 8) << n;
    }
    EXPECT_EQ(3, theScene.sceneGlobal.NumLights) << "2.6 rounds to 3";
}

// A pixel is whole and in the window; a point of the scene lies anywhere
// in the plane, between pixels too, and keeps its form. The divider's
// fraction keeps to its range, its point of the scene to the plane's.
TEST_F(SettingsTest, APointIsHeldToTheRangeOfItsForm) {
    // For probe the first number is rounded to a form, so 0.5 becomes 1, and the form decides what
    // happens to the rest: pixels are rounded and held to 0..16384, points of the scene keep their
    // fractions and are held to -16384..16384, and off clears both coordinates. A compare.at that
    // is not a number ends at the lower bound, so none is ever stored there.
    const struct {
        const char* name;
        SettingValue given;
        SettingValue held;
    } cases[] = {
        {"probe", Value(1, 536.4, 299.6), Value(1, 536, 300)},
        {"probe", Value(1, -3, 1e9), Value(1, 0, 16384)},
        {"probe", Value(0.5, 2, 3), Value(1, 2, 3)},
        {"probe", Value(2, 2.5025, -0.3575), Value(2, 2.5025, -0.3575)},
        {"probe", Value(2, -1e9, 1e9), Value(2, -16384, 16384)},
        {"probe", Value(0, 2, 3), Value(0, 0, 0)},
        {"compare.at", Value(0.99), Value(0.95)},
        {"compare.at", Value(-2.5), Value(0.05)},
        {"compare.at", Value(2.5, 1), Value(0.95)},  // only kPointInScene marks a point
        {"compare.at", Value(-2.5, kPointInScene), Value(-2.5, kPointInScene)},
        {"compare.at", Value(1e9, kPointInScene), Value(16384, kPointInScene)},
        {"compare.at", Value(-1e9, kPointInScene), Value(-16384, kPointInScene)},
        {"compare.at", Value(std::nan(""), kPointInScene), Value(-16384, kPointInScene)},
    };
    for (const auto& c : cases) {
        StartAfresh();
        const Setting& setting = *FindSetting(c.name);
        ChangeSetting(setting, c.given);
        const SettingValue held = CurrentValue(setting);
        // All three components are compared, so the form or mark must come back right too. For
        // Value(2.5, 1) that means the stray 1 reads back as 0.
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(c.held.v[i], held.v[i])
                << c.name << " " << c.given.v[0] << "," << c.given.v[1] << "," << c.given.v[2];
        }
    }
}

TEST_F(SettingsTest, ResetGivesEveryStartValueBack) {
    // A sample from several kinds of setting: whole numbers, switches, colours, a light beyond the
    // first, and window.scale, which is kept outside the scene.
    for (const char* a : {"lights=5", "light3.spot=on", "ring.exponent=7", "angle=2", "step=0", "paused=on",
                          "mesh.slices=100", "light1.diffuse=0,0,0", "halfway=on", "window.scale=auto"}) {
        Set(a);
    }
    ResetSettings();
    // Goes through the whole table, not just the settings changed above, so it also notices a
    // reset that disturbs something else. The values are compared as text, which gives one
    // comparison for words, numbers and lists and a readable failure.
    for (const Setting& setting : SettingsTable()) {
        EXPECT_EQ(FormatSettingValue(setting, StartValue(setting)), FormatSettingValue(setting, CurrentValue(setting)))
            << setting.name;
    }
}

TEST_F(SettingsTest, ArgumentsNameOnlyWhatDiffersAndRestoreTheState) {
    // At the start nothing differs from the start values, so there is nothing to write.
    EXPECT_TRUE(SettingsArguments().empty());
    Set("lights=3");
    Set("light2.diffuse=0.25,0.5,1");
    Set("light1.attenuation=1,0.05,0");
    Set("light2.cutoff=30");
    Set("angle=0.1");
    Set("paused=on");
    Set("compare=halfway");
    Set("compare.at=0.25");
    Set("probe=536,300");
    Set("window.scale=auto");
    Set("shape=cube");
    Set("cube.smooth=on");
    Set("floor=on");
    const std::vector<std::string> args = SettingsArguments();
    // The table's order, not the order of the calls above: paused was set sixth and comes first.
    // Expecting the exact list also shows that settings nobody touched are left out.
    const std::vector<std::string> expected = {
        "--set", "paused=on", "--set", "angle=0.1", "--set", "shape=cube", "--set", "cube.smooth=on",
        "--set", "floor=on", "--set", "lights=3", "--set", "light1.attenuation=1,0.05,0",
        "--set", "light2.diffuse=0.25,0.5,1", "--set", "light2.cutoff=30", "--set", "compare=halfway",
        "--set", "compare.at=0.25", "--set", "probe=536,300", "--set", "window.scale=auto"};
    EXPECT_EQ(expected, args);

    // Every value prints as text that --set stores as the same value, and
    // that prints the same again.
    for (const Setting& setting : SettingsTable()) {
        // Runs over settings still at their start as well, so each kind of value in the table goes
        // once from stored value to text and back.
        const SettingValue stored = CurrentValue(setting);
        const std::string text = FormatStoredValue(setting, theScene);
        SettingValue value;
        std::string why;
        // Fatal, because value would be meaningless in the lines below if the text did not parse.
        ASSERT_TRUE(ParseSettingValue(setting, text, &value, &why)) << setting.name << "=" << text;
        ChangeSetting(setting, value);
        // Count() gives how many components this setting has; the rest carry nothing to compare.
        for (int i = 0; i < setting.Count(); i++) {
            EXPECT_EQ(stored.v[i], CurrentValue(setting).v[i]) << setting.name << "=" << text;
        }
        // Printing has to settle after one round, or a command line copied from a restored run
        // would drift from the one that started it.
        EXPECT_EQ(text, FormatStoredValue(setting, theScene)) << setting.name;
    }
}

TEST_F(SettingsTest, TheCommandLineNamesWhatDiffersFromThePlainStart) {
    // The plain start is 800 by 600 with DurEdodu.glsl and no panel, and what matches it is left
    // out. Width and height go together: 800x601 is written in full though the width is the usual
    // one. Names with a blank or a quote are expected through CommandWord, as their quoting
    // differs from system to system.
    const struct {
        RunShape shape;
        std::string line;
    } cases[] = {
        {RunShape(), "Orvanel"},
        {{1024, 768, "DurEdodu.glsl", false}, "Orvanel --size 1024x768"},
        {{800, 601, "DurEdodu.glsl", false}, "Orvanel --size 800x601"},
        {{64, 600, "DurEdodu.glsl", false}, "Orvanel --size 64x600"},
        {{800, 600, "shaders/Mine.glsl", false}, "Orvanel --shader shaders/Mine.glsl"},
        {{800, 600, "my shaders/a.glsl", false}, "Orvanel --shader " + CommandWord("my shaders/a.glsl")},
        {{800, 600, "it's.glsl", false}, "Orvanel --shader " + CommandWord("it's.glsl")},
        {{800, 600, "DurEdodu.glsl", true}, "Orvanel --panel"},
        {{900, 640, "b.glsl", true}, "Orvanel --size 900x640 --shader b.glsl --panel"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, CommandLineFor(c.shape)) << c.line;
    }
    // The settings come last.
    Set("paused=on");
    Set("light1.attenuation=1,0.05,0");
    // The attenuation goes through CommandWord because its commas need quotes on Windows and none
    // in a POSIX shell.
    EXPECT_EQ("Orvanel --size 900x640 --panel --set paused=on --set " + CommandWord("light1.attenuation=1,0.05,0"),
              CommandLineFor({900, 640, "DurEdodu.glsl", true}));
}

// Each system's quoting, word by word: as it is where nothing in it means
// anything to the system's shells, else quoted so that they give it back.
TEST(CommandWordsTest, EachSystemQuotesWhatItsShellsWouldRead) {
    // Both functions run on each system, so a change to one system's quoting is noticed on the
    // other. In POSIX single quotes a backslash is plain and an apostrophe has to close, escape
    // and reopen them. In Windows double quotes a backslash is doubled just where a quote follows,
    // the closing one included: "my folder\" ends in two, while the one in "a\b c" stays single.
    // An empty word needs quotes, or it would vanish from the line.
    const struct {
        const char* word;
        const char* posix;
        const char* windows;
    } cases[] = {
        {"DurEdodu.glsl", "DurEdodu.glsl", "DurEdodu.glsl"},
        {"--size", "--size", "--size"},
        {"shaders/Mine.glsl", "shaders/Mine.glsl", "shaders/Mine.glsl"},
        {"C:\\Shaders\\Mine.glsl", "'C:\\Shaders\\Mine.glsl'", "C:\\Shaders\\Mine.glsl"},
        {"Schattierung \xc3\xa4.glsl", "'Schattierung \xc3\xa4.glsl'", "\"Schattierung \xc3\xa4.glsl\""},
        {"light1.attenuation=1,0.05,0", "light1.attenuation=1,0.05,0", "\"light1.attenuation=1,0.05,0\""},
        {"it's.glsl", "'it'\\''s.glsl'", "\"it's.glsl\""},
        {"", "''", "\"\""},
        {"a\"b", "'a\"b'", "\"a\\\"b\""},
        {"a\\\"b", "'a\\\"b'", "\"a\\\\\\\"b\""},
        {"my folder\\", "'my folder\\'", "\"my folder\\\\\""},
        {"a\\b c", "'a\\b c'", "\"a\\b c\""},
        {"x&y|z;w", "'x&y|z;w'", "\"x&y|z;w\""},
        {"@list", "@list", "\"@list\""},
        {"(1)", "'(1)'", "\"(1)\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.posix, PosixShellWord(c.word)) << c.word;
        EXPECT_EQ(c.windows, WindowsCommandWord(c.word)) << c.word;
    }
}

// The line Copy command line gives, read back by the system it runs on, is
// the words that were quoted.
TEST_F(SettingsTest, TheCopiedLineReadsBackAsItsWordsOnThisSystem) {
    // Names picked for what a shell or argument parser would do to them unquoted: split at blanks,
    // expand $HOME, run what follows a separator, or take a backslash at the end as escaping the
    // closing quote.
    const char* const files[] = {
        "Schattierung \xc3\xa4.glsl", "it's.glsl", "a \"quoted\" name.glsl", "folder\\", "two  spaces.glsl",
        "back\\slash\\\"quote.glsl", "tab\there.glsl", "$HOME.glsl", "x&y|z;w.glsl", "light=1,2.glsl",
    };
    for (const char* file : files) {
        const std::string line = CommandLineFor({800, 600, file, false});
        // The size and panel are the usual ones and the settings are at their start, so three
        // words are all there should be. A name split or joined wrongly changes their number as
        // well as their text.
        const std::vector<std::string> expected = {"Orvanel", "--shader", file};
        EXPECT_EQ(expected, ArgumentsOfCommandLine(line)) << line;
    }
    Set("light1.attenuation=1,0.05,0");
    // The attenuation has to come back as one word: its commas must not split it.
    const std::vector<std::string> expected = {"Orvanel", "--size", "900x640", "--panel", "--set",
                                               "light1.attenuation=1,0.05,0"};
    EXPECT_EQ(expected, ArgumentsOfCommandLine(CommandLineFor({900, 640, "DurEdodu.glsl", true})));
}

// A window that followed the display's scale gives back the size that, at
// the same scale, makes it again.
TEST(AskedWindowSideTest, TheSideOverTheScaleHeldToTheSidesARunMayGive) {
    // The side is divided by the scale, rounded, and held to 64..16384: 801 / 2 = 400.5 gives 401,
    // 100 / 2 = 50 is raised to 64, and 16384 / 0.5 = 32768 is cut to 16384. A scale of 0 leaves
    // the side as it is.
    const struct {
        int side;
        float scale;
        int asked;
    } cases[] = {
        {1600, 2.0f, 800}, {1200, 2.0f, 600}, {1000, 1.25f, 800}, {1200, 1.5f, 800}, {801, 2.0f, 401},
        {799, 2.0f, 400},  {800, 1.0f, 800},  {800, 0.5f, 1600},  {100, 2.0f, 64},   {16384, 0.5f, 16384},
        {800, 0.0f, 800},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asked, AskedWindowSide(c.side, c.scale)) << c.side << " at " << c.scale;
    }
}

TEST_F(SettingsTest, EveryNameIsUniqueAndTheLightsAreAllThere) {
    const std::vector<Setting>& table = SettingsTable();
    // A section spelt differently in the table would belong to no group a view draws, so a new
    // section has to be added to this list as well.
    const std::set<std::string> sections = {"Shading", "Lights", "Motion", "Ring", "Mesh", "Materials", "Explain",
                                            "Window", "Camera"};
    for (std::size_t i = 0; i < table.size(); i++) {
        // Compares addresses, not names: of two settings with the same name FindSetting can return
        // just one, so the other entry fails here.
        EXPECT_EQ(&table[i], FindSetting(table[i].name)) << table[i].name << " is not unique";
        EXPECT_EQ(1u, sections.count(table[i].section)) << table[i].name << ": no section a view shows";
        EXPECT_STRNE("", table[i].label) << table[i].name;
    }
    // The count of 8 and the field names are written out instead of being taken from the table, so
    // a light or field that drops out of the table is noticed.
    for (int n = 1; n <= 8; n++) {
        for (const char* field : {"enabled", "directional", "attenuated", "spot", "ambient", "diffuse", "specular",
                                  "attenuation", "cutoff", "spotexponent"}) {
            const std::string name = "light" + std::to_string(n) + "." + field;
            const Setting* s = FindSetting(name);
            ASSERT_NE(nullptr, s) << name;
            // Light numbers count from 1 in the names and from 0 in the setting.
            EXPECT_EQ(n - 1, s->light) << name;
        }
    }
}

// The fields that do nothing in a state: attenuation but for an attenuated
// positional light, the cone but for a spot; every other setting always acts.
TEST_F(SettingsTest, AFieldActsOnlyWhereTheLightUsesIt) {
    // Each row puts the state together from assignments and asks whether the setting does anything
    // there. light3.spotexponent with light2.spot=on shows that a light is judged by its own
    // switches and not by another's.
    const struct {
        const char* setting;
        std::vector<const char*> state;
        bool acts;
    } cases[] = {
        {"light1.attenuation", {}, false},
        {"light1.attenuation", {"light1.attenuated=on"}, true},
        {"light1.attenuation", {"light1.attenuated=on", "light1.directional=on"}, false},
        {"light3.cutoff", {}, false},
        {"light3.cutoff", {"light3.spot=on"}, true},
        {"light3.spotexponent", {"light2.spot=on"}, false},
        {"light3.spotexponent", {"light3.spot=on"}, true},
        {"cube.smooth", {}, false},
        {"cube.smooth", {"shape=cube"}, true},
        {"cube.smooth", {"shape=sphere"}, false},
    };
    for (const auto& c : cases) {
        // The rows build on a clean state, so a light made a spot by one row does not count for
        // the next.
        ResetSettings();
        for (const char* pair : c.state) {
            Set(pair);
        }
        const Setting* setting = FindSetting(c.setting);
        ASSERT_NE(nullptr, setting);
        // A null inEffect stands for a setting that acts in any state, so the pointer has to be
        // checked before it is called.
        ASSERT_NE(nullptr, setting->inEffect) << c.setting;
        EXPECT_EQ(c.acts, setting->inEffect(theScene, setting->light)) << c.setting << " after " << c.state.size();
    }
    int always = 0;
    for (const Setting& setting : SettingsTable()) {
        always += setting.inEffect == nullptr ? 1 : 0;
    }
    // Three settings for each light (attenuation, cutoff, spotexponent) and cube.smooth depend on
    // the state, which makes 25 with eight lights. A new setting with an inEffect of its own
    // changes this count, so the sum has to be changed with it.
    EXPECT_EQ(static_cast<int>(SettingsTable().size()) - 3 * phMaxLights - 1, always);
}
