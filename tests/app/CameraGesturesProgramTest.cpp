// The orbit camera's gestures as a user makes them: real pointer events in
// the program's window, and the picture checked for the turn they asked
// for. Each case looks down on the ring orthographically (a degree short of
// the pole, where the picture is the top view's), so that a turn of the yaw
// turns the picture about its middle and a sphere's place says the angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lab/Panel.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/RingPicture.h"
#include "tests/support/StartPaused.h"

namespace {

const double kTimeout = 30.0;
const double kDegree = 0.017453292519943295;

std::vector<std::string> FromAbove(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--set", "camera=orbit", "--set", "camera.ortho=on", "--set", "camera.pitch=89",
                                     "--set", "camera.helpers=off"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The red sphere's angle about the middle of the scene's part (left of it
// the panel's sidebar, when shown), counter-clockwise from the right, in
// degrees; and the spread of the ring's spheres up and down the picture.
double RedAngle(const Image& image, int left = 0) {
    const HueSpot red = FindRingSphere(image, 0);
    const double cx = left + 0.5 * (image.width - left), cy = 0.5 * image.height;
    return std::atan2(cy - red.y, red.x - cx) / kDegree;
}
double UpAndDown(const Image& image) {
    double top = image.height, bottom = 0.0;
    for (int k = 0; k < 6; k++) {
        const HueSpot spot = FindRingSphere(image, k);
        top = std::min(top, spot.y);
        bottom = std::max(bottom, spot.y);
    }
    return bottom - top;
}

// A left drag from one point to another in steps, as a hand makes it.
bool Drag(OrvanelProcess* program, int fromX, int fromY, int toX, int toY) {
    bool ok = program->MovePointer(fromX, fromY) && program->HoldButton(true);
    for (int i = 1; ok && i <= 4; i++) {
        ok = program->MovePointer(fromX + (toX - fromX) * i / 4, fromY + (toY - fromY) * i / 4);
    }
    return program->HoldButton(false) && ok;
}

}  // namespace

// Dragged right by 100 pixels, the near side of the ring follows the
// pointer: seen from above the ring turns counter-clockwise, 0.4 degrees a
// pixel. Dragged up, the eye comes down towards the ring's plane and the
// ring's spread up the picture shrinks with the sine of the pitch.
TEST(CameraGesturesProgramTest, ADragTurnsThePictureTheWayItWent) {
    Image start;
    auto program = StartPaused(FromAbove(), &start);
    ASSERT_NE(program, nullptr);
    ASSERT_NEAR(0.0, RedAngle(start), 1.0);
    Image turned;
    ASSERT_TRUE(Drag(program.get(), 400, 450, 500, 450));
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return RedAngle(i) > 35.0; }, kTimeout, &turned))
        << "the ring did not turn counter-clockwise; the red sphere at " << RedAngle(turned) << " degrees";
    EXPECT_NEAR(40.0, RedAngle(turned), 2.0);
    const double spread = UpAndDown(turned);
    Image lowered;
    ASSERT_TRUE(Drag(program.get(), 400, 500, 400, 400));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return UpAndDown(i) < 0.9 * spread; }, kTimeout, &lowered))
        << "the eye did not come down";
    // From 89 degrees to 49: the spread by sin 49 / sin 89, some 0.755.
    EXPECT_NEAR(std::sin(49 * kDegree) / std::sin(89 * kDegree), UpAndDown(lowered) / spread, 0.05);
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

// A double-click takes the orbit back to where it starts, however it was
// turned.
TEST(CameraGesturesProgramTest, ADoubleClickReturnsToTheStart) {
    Image start;
    auto program = StartPaused(FromAbove({"--set", "camera.pitch=30"}), &start,
                               ShaderFile::kProgramCopy, [](const Image& i) { return FindRingSphere(i, 0).pixels > 1000; });
    ASSERT_NE(program, nullptr);
    const HueSpot before = FindRingSphere(start, 0);
    Image turned, back;
    ASSERT_TRUE(Drag(program.get(), 400, 450, 300, 400));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return std::fabs(FindRingSphere(i, 0).x - before.x) > 20; },
                                  kTimeout, &turned))
        << "the drag did not turn the view";
    ASSERT_TRUE(program->Click(400, 300));
    ASSERT_TRUE(program->Click(400, 300));
    ASSERT_TRUE(program->GrabWhen(
        [&](const Image& i) {
            const HueSpot now = FindRingSphere(i, 0);
            return std::fabs(now.x - before.x) < 1.0 && std::fabs(now.y - before.y) < 1.0;
        }, kTimeout, &back))
        << "the double-click did not return the view to its start";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}

// With the panel shown: a drag on the scene turns it and places no probe;
// a click without motion places the probe on the sphere under it, turned;
// a drag that starts on a comparison's divider moves the divider and
// leaves the view as it was.
TEST(CameraGesturesProgramTest, ADragIsNoClickAndTheDividerStaysTheDividers) {
    auto program = StartPaused(FromAbove({"--panel"}));
    ASSERT_NE(program, nullptr);
    // The scene's part beside the sidebar, 454 x 600: 41.3 pixels a unit.
    const int middle = kPanelSidebar + (800 - kPanelSidebar) / 2;
    Image turned;
    ASSERT_TRUE(Drag(program.get(), middle, 450, middle + 80, 450));
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return RedAngle(i, kPanelSidebar) > 28.0; }, kTimeout, &turned))
        << "the drag beside the panel did not turn the view";
    EXPECT_NEAR(32.0, RedAngle(turned, kPanelSidebar), 2.0);
    // The red sphere, turned 32 degrees: 2.5 units from the middle.
    const double unit = (800 - kPanelSidebar) / 11.0;
    const int redX = static_cast<int>(middle + 2.5 * unit * std::cos(32 * kDegree));
    const int redY = static_cast<int>(300 - 2.5 * unit * std::sin(32 * kDegree));
    ASSERT_TRUE(program->Click(redX, redY));
    ASSERT_TRUE(program->WaitForStdout(": sphere 1 (red)\n", kTimeout)) << program->Stdout();
    const std::string out = program->Stdout();
    EXPECT_EQ(out.find("Probe at "), out.rfind("Probe at ")) << "the drag placed a probe too:\n" << out;
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));

    program = StartPaused(FromAbove({"--panel", "--set", "compare=shading"}));
    ASSERT_NE(program, nullptr);
    Image start, held, moved;
    ASSERT_TRUE(program->Grab(&start));
    const auto divider = [](const Image& i, int x) { return static_cast<int>(i.At(x, 550)[0]); };
    ASSERT_EQ(204, divider(start, middle)) << "no divider in the middle";
    // As the panel takes the divider: held (drawn brighter) once ImGui has
    // seen the press, then moved.
    const int there = 700;
    ASSERT_TRUE(program->MovePointer(middle, 550));
    ASSERT_TRUE(program->HoldButton(true));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, middle) == 255; }, kTimeout, &held))
        << "the divider did not take the pointer";
    for (int x = middle + 20; x <= there; x += 20) {
        ASSERT_TRUE(program->MovePointer(std::min(x, there), 550));
    }
    ASSERT_TRUE(program->MovePointer(there, 550));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, there) == 255; }, kTimeout, &moved))
        << "the divider did not follow the pointer";
    ASSERT_TRUE(program->HoldButton(false));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, there) == 204 && divider(i, middle) != 204; },
                                  kTimeout, &moved))
        << "the divider did not stay where it was let go";
    EXPECT_NEAR(RedAngle(start, kPanelSidebar), RedAngle(moved, kPanelSidebar), 1.0) << "the view turned";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}
