// The pointer's gestures on the camera, fed events as GLFW would: what each
// drag, wheel step and click does to the camera's settings, and what leaves
// it alone (the top view, a press on the divider, a press that does not
// move beyond the slop).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/PointerGestures.h"
#include "lab/Settings.h"
#include "scene/Scene.h"

namespace {

// The window size given with every event. The expected numbers rest on it: (400, 300) is the
// middle, and the height sets how far a pan of one pixel goes.
const int kWidth = 800, kHeight = 600;

// One step of a gesture: a press (with Shift, or the right button), a move,
// a release, or wheel steps, at a place and a time.
struct Step {
    // A press and its release must name the same button; a drag begun with kShiftPress ends with
    // kRelease, as Shift is held with the left button.
    enum Kind { kPress, kRightPress, kShiftPress, kMove, kRelease, kRightRelease, kWheel, kPinch, kReturn } kind;
    double x, y;
    // Matters to the cases that tell a double-click from two clicks; the others leave it at 0.
    double seconds = 0.0;
    // A positive wheel step brings the eye nearer. A spread is measured against the start of the
    // pinch, not the event before: 1.5 followed by 2.0 halves the distance of 12 to 6, and does
    // not divide it by 3.
    double steps = 0.0;  // the wheel's steps, or the pinch's spread
};

// Turns each step into the call a window event would make. The gesture state lives outside this
// function, so a drag may be left open at the end of one call and carried on by the next.
void Feed(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        PointerAt at;
        at.x = s.x;
        at.y = s.y;
        at.width = kWidth;
        at.height = kHeight;
        at.seconds = s.seconds;
        switch (s.kind) {
            case Step::kPress: GesturePress(PointerButton::kLeft, false, at); break;
            case Step::kRightPress: GesturePress(PointerButton::kRight, false, at); break;
            // Shift goes in with the press alone; the moves and the release after it are the same
            // calls as for a plain left drag.
            case Step::kShiftPress: GesturePress(PointerButton::kLeft, true, at); break;
            case Step::kMove: GestureMove(at); break;
            case Step::kRelease: GestureRelease(PointerButton::kLeft, at); break;
            case Step::kRightRelease: GestureRelease(PointerButton::kRight, at); break;
            case Step::kWheel: GestureScroll(s.steps, at); break;
            case Step::kPinch: GesturePinch(s.steps, at); break;
            case Step::kReturn: GestureReturnToStart(at); break;
        }
    }
}

// A failed ASSERT leaves only this helper, not the test that called it: the failure is recorded
// and the test runs on with the setting unapplied.
void Set(const char* assignment) {
    std::string error;
    ASSERT_TRUE(ApplyAssignment(assignment, &error)) << error;
}

// The gestures work on globals, the scene, the comparison and their own state, so these are put
// back before and after each test. Tests with a table of cases also call Fresh() for each case.
class PointerGesturesTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh() {
        SetStartValues(theScene);
        theComparison = Comparison();
        // Forgets a button still held or a click still remembered. The case of the pinch that
        // stops at the bounds ends without a release, and would otherwise reach into the next one.
        ResetGestures();
        // Taking the request also clears it, so one left from earlier gestures is not counted
        // against the next test.
        TakeGestureRedraw();
    }
};

}  // namespace

TEST_F(PointerGesturesTest, EachGestureMovesTheOrbitItsWay) {
    // The length in the scene that one pixel covers at the start distance of 12, with a half-angle
    // of view of 20 degrees: 24 * 0.364 / 600, about 0.01456. A pan of 100 pixels thus moves the
    // target by about 1.456, and by half that once a pinch has brought the distance to 6.
    const double unit = 2.0 * 12.0 * std::tan(20.0 * 0.017453292519943295) / kHeight;  // at the target
    const struct {
        const char* name;
        std::vector<Step> steps;
        // The camera expected after the steps, from a start of yaw 0, pitch 30, distance 12 and
        // target 0. A turn is 0.4 degrees per pixel, counted from the press with the slop
        // included: 100 pixels right give -40, 50 down give 30 + 20 = 50, and 500 up would give
        // -170 but stop at -89. Of a pan up or down only the share cos(30) falls on z: 50 pixels
        // are 0.728, of which 0.630 is in z. The target's y is not checked.
        double yaw, pitch, distance, targetX, targetZ;
    } cases[] = {
        {"a drag right turns the near side right", {{Step::kPress, 400, 300}, {Step::kMove, 450, 300}, {Step::kMove, 500, 300}, {Step::kRelease, 500, 300}},
         -40, 30, 12, 0, 0},
        {"a drag down raises the eye", {{Step::kPress, 400, 300}, {Step::kMove, 400, 350}, {Step::kRelease, 400, 350}}, 0, 50, 12, 0, 0},
        {"a drag up lowers it, held short of the pole", {{Step::kPress, 400, 500}, {Step::kMove, 400, 0}, {Step::kRelease, 400, 0}},
         0, -89, 12, 0, 0},
        {"the turn follows the pointer back", {{Step::kPress, 400, 300}, {Step::kMove, 600, 200}, {Step::kMove, 400, 300}, {Step::kRelease, 400, 300}},
         0, 30, 12, 0, 0},
        {"within the slop nothing turns", {{Step::kPress, 400, 300}, {Step::kMove, 402, 302}, {Step::kRelease, 402, 302}}, 0, 30, 12, 0, 0},
        {"a right drag pans with the pointer", {{Step::kRightPress, 400, 300}, {Step::kMove, 500, 300}, {Step::kRightRelease, 500, 300}},
         0, 30, 12, -100 * unit, 0},
        {"so does a drag with Shift", {{Step::kShiftPress, 400, 300}, {Step::kMove, 300, 300}, {Step::kRelease, 300, 300}},
         0, 30, 12, 100 * unit, 0},
        {"a pan up moves the centre down the picture", {{Step::kRightPress, 400, 300}, {Step::kMove, 400, 250}, {Step::kRightRelease, 400, 250}},
         0, 30, 12, 0, -50 * unit * std::cos(30 * 0.017453292519943295)},
        {"a wheel step brings the eye a tenth nearer", {{Step::kWheel, 400, 300, 0.0, 1.0}}, 0, 30, 12 * 0.9, 0, 0},
        {"and back", {{Step::kWheel, 400, 300, 0.0, 2.0}, {Step::kWheel, 400, 300, 0.0, -2.0}}, 0, 30, 12, 0, 0},
        {"the wheel stops at the bounds", {{Step::kWheel, 400, 300, 0.0, 100.0}}, 0, 30, kCameraMinDistance, 0, 0},
        {"and at the far one", {{Step::kWheel, 400, 300, 0.0, -100.0}}, 0, 30, kCameraMaxDistance, 0, 0},
        {"a double-click returns to the start",
         {{Step::kPress, 400, 300}, {Step::kMove, 500, 400}, {Step::kRelease, 500, 400}, {Step::kWheel, 400, 300, 0.0, 3.0},
          {Step::kPress, 400, 300, 1.0}, {Step::kRelease, 400, 300, 1.05}, {Step::kPress, 401, 300, 1.2}, {Step::kRelease, 401, 300, 1.25}},
         0, 30, 12, 0, 0},
        {"the double-click event returns to the start",
         {{Step::kPress, 400, 300}, {Step::kMove, 500, 400}, {Step::kRelease, 500, 400}, {Step::kWheel, 400, 300, 0.0, 3.0},
          {Step::kReturn, 400, 300}},
         0, 30, 12, 0, 0},
        {"two fingers twice as far apart bring the eye twice as near",
         {{Step::kRightPress, 400, 300}, {Step::kPinch, 400, 300, 0.0, 2.0}, {Step::kRightRelease, 400, 300}}, 0, 30, 6, 0, 0},
        {"their middle pans at the nearer view's scale, and stays put on release",
         {{Step::kRightPress, 400, 300}, {Step::kPinch, 450, 300, 0.0, 1.5}, {Step::kPinch, 500, 300, 0.0, 2.0},
          {Step::kRightRelease, 500, 300}},
         0, 30, 6, -100 * unit / 2, 0},
        {"a pinch stops at the bounds", {{Step::kRightPress, 400, 300}, {Step::kPinch, 400, 300, 0.0, 100.0}}, 0, 30, kCameraMinDistance, 0, 0},
        {"a pinch during a turn does nothing",
         {{Step::kPress, 400, 300}, {Step::kPinch, 400, 300, 0.0, 2.0}, {Step::kRelease, 400, 300}}, 0, 30, 12, 0, 0},
        {"two clicks a second apart are two clicks",
         {{Step::kPress, 400, 300}, {Step::kMove, 500, 300}, {Step::kRelease, 500, 300},
          {Step::kPress, 400, 300, 1.0}, {Step::kRelease, 400, 300, 1.05}, {Step::kPress, 400, 300, 2.1}, {Step::kRelease, 400, 300, 2.15}},
         -40, 30, 12, 0, 0},
        {"a drag between two clicks is no double-click",
         {{Step::kPress, 400, 300, 1.0}, {Step::kRelease, 400, 300, 1.05}, {Step::kPress, 400, 300, 1.1}, {Step::kMove, 500, 300, 1.15},
          {Step::kRelease, 500, 300, 1.2}, {Step::kPress, 400, 300, 1.3}, {Step::kRelease, 400, 300, 1.35}},
         -40, 30, 12, 0, 0},
    };
    for (const auto& c : cases) {
        Fresh();
        // Gestures move the camera only in the orbit view; from the start's top view every case
        // would stay where it was.
        Set("camera=orbit");
        Feed(c.steps);
        const Camera& camera = theScene.camera;
        // A tolerance, since scaling the distance down and back up, or adding up a turn, may not
        // land on the exact double.
        EXPECT_NEAR(c.yaw, camera.yaw, 1e-9) << c.name;
        EXPECT_NEAR(c.pitch, camera.pitch, 1e-9) << c.name;
        EXPECT_NEAR(c.distance, camera.distance, 1e-9) << c.name;
        EXPECT_NEAR(c.targetX, camera.target.x, 1e-9) << c.name;
        EXPECT_NEAR(c.targetZ, camera.target.z, 1e-9) << c.name;
        // The view follows each change through the settings.
        const MatrixR4 view = CameraView(camera);
        // Compared exactly: both matrices should come from the same camera values. A gesture that
        // changed the camera but not the stored view would pass the checks above and fail here.
        for (int k = 0; k < 16; k++) {
            EXPECT_EQ(view.m[k], theScene.viewMatrix.m[k]) << c.name;
        }
    }
}

// What the gestures leave alone, and whether they ask for a frame. Every
// press of the drag is within reach of the divider at the middle.
TEST_F(PointerGesturesTest, TheTopViewAndTheDividerAreLeftAlone) {
    // A turn, two wheel steps and a pan in one series, so that each kind would show: the wheel
    // alone would take the distance from 12 to 9.72. With compare.at at 0.5 the divider stands at
    // x = 400, and the presses are at 400 and 401.
    const std::vector<Step> drag = {{Step::kPress, 400, 300}, {Step::kMove, 500, 350}, {Step::kRelease, 500, 350},
                                    {Step::kWheel, 400, 300, 0.0, 2.0}, {Step::kRightPress, 401, 200},
                                    {Step::kMove, 450, 200}, {Step::kRightRelease, 450, 200}};
    const struct {
        const char* name;
        // Assignments made in this order on top of the start values; none leaves the top view.
        std::vector<const char*> state;
    } cases[] = {
        {"the top view", {}},
        {"a press on the divider", {"camera=orbit", "compare=shading", "compare.at=0.5"}},
        {"a press beside the picture", {"camera=orbit"}},
    };
    for (const auto& c : cases) {
        Fresh();
        for (const char* a : c.state) {
            Set(a);
        }
        // A copy, while the camera read after the gestures is a reference to the live one.
        const Camera before = theScene.camera;
        std::vector<Step> steps = drag;
        // Found by its name, which must match the table's text. Otherwise the drag stays inside
        // the picture, turns the orbit and fails the case.
        if (std::string(c.name) == "a press beside the picture") {
            for (Step& s : steps) {
                // Moves the whole series below the window: y of 300 becomes 900, with a height of
                // 600.
                s.y += kHeight;
            }
        }
        Feed(steps);
        const Camera& after = theScene.camera;
        // Exact equality, as an ignored gesture should not write to the camera at all.
        EXPECT_EQ(before.yaw, after.yaw) << c.name;
        EXPECT_EQ(before.pitch, after.pitch) << c.name;
        EXPECT_EQ(before.distance, after.distance) << c.name;
        EXPECT_EQ(before.target.x, after.target.x) << c.name;
        EXPECT_FALSE(TakeGestureRedraw()) << c.name;
    }
    Fresh();
    Set("camera=orbit");
    // No release here: the button stays down for the moves fed further on.
    Feed({{Step::kPress, 400, 300}, {Step::kMove, 430, 300}});
    EXPECT_TRUE(TakeGestureRedraw()) << "a turn asks for a frame";
    EXPECT_FALSE(TakeGestureRedraw()) << "once";
    // The same place as the last move, so neither this move nor the release changes the camera.
    Feed({{Step::kMove, 430, 300}, {Step::kRelease, 430, 300}});
    EXPECT_FALSE(TakeGestureRedraw()) << "the pointer still: no frame";
}
