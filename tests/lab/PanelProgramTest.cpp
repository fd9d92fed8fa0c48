// The panel in the real window: F1 shows and hides it, a real mouse click on
// one of its controls changes the scene, and a key and its box agree.
//
// The controls' places are those of Dear ImGui 1.86's default style, the
// panel's window at (8, 8), 330 pixels wide and as tall as the window less
// 16, a sidebar beside the scene: a title bar, then one section header
// every 23 pixels from y = 45, folded, and the rows of an unfolded section
// 23 pixels apart below its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lab/Png.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/StartPaused.h"
#include "tests/support/Wait.h"
#include "tests/support/XftDpi.h"

namespace {

const double kTimeout = 30.0;

// The right edge of the panel's headers, and two places in the panel with
// every section folded (nine headers). Beneath the buttons: the line about
// the shaders and the Reload button.
const int kPanelRight = 334;
const int kShadingHeaderY = 45;
const int kSpecularBoxX = 26, kSpecularBoxY = kShadingHeaderY + 5 * 23;
const int kParkX = 790, kParkY = 590;  // the pointer's place, away from the panel
const int kButtonsY = 295;  // the row of Save picture, Reset and Copy command line

// Whether two pictures agree inside (or, with outside, outside) a rectangle.
bool SameIn(const Image& a, const Image& b, int x0, int y0, int x1, int y1, bool outside = false) {
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (in != outside && std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) {
                return false;
            }
        }
    }
    return true;
}

// The light's own sphere beside the panel, white, where it stands at angle
// 0: 5 units right of the eye axis. However dim the lit spheres are, it
// shines.
bool LightDrawn(const Image& i) {
    if (i.width == 0) {
        return false;
    }
    const std::uint8_t* p = ScenePixel(i, 5.0, 0.0, true);
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

// The scene's part of a window with the panel shown: right of the sidebar.
bool SameScene(const Image& a, const Image& b) { return SameIn(a, b, kPanelSidebar, 0, a.width, a.height); }

// The snapshot tool's picture of the scene for these arguments.
bool Snapshot(const std::vector<std::string>& args, Image* image) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    options.args = {"--frames", "3", "--out", "shot.png"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    auto tool = OrvanelProcess::Start(options);
    int status = -1;
    RgbImage shot;
    if (!tool || !tool->WaitForExit(60, &status) || status != 0 || !ReadPng(tool->WorkDir() + "/shot.png", &shot)) {
        ADD_FAILURE() << "the snapshot tool failed: " << (tool ? tool->Stderr() : std::string("not started"));
        return false;
    }
    image->width = shot.width;
    image->height = shot.height;
    image->rgb = shot.rgb;
    return true;
}

// Whether the scene beside the panel is the scene of a window of the size
// left to it, drawn by the snapshot tool with these arguments, every sphere
// whole in it: nothing but the background on its four edges. The same
// triangles moved 346 pixels across are interpolated from other pixel
// centres: llvmpipe rounds a few of their pixels (11 of 272 400 with eight
// lights) one unit of 255 the other way; a fault of framing moves whole
// edges, by far more.
::testing::AssertionResult FramedBesidePanel(const Image& shown, std::vector<std::string> args) {
    const int width = shown.width - kPanelSidebar, height = shown.height;
    args.push_back("--size");
    args.push_back(std::to_string(width) + "x" + std::to_string(height));
    Image alone;
    if (!Snapshot(args, &alone)) {
        return ::testing::AssertionFailure() << "no picture to compare with";
    }
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const std::uint8_t *a = shown.At(kPanelSidebar + x, y), *b = alone.At(x, y);
            if (std::abs(a[0] - b[0]) > 1 || std::abs(a[1] - b[1]) > 1 || std::abs(a[2] - b[2]) > 1) {
                return ::testing::AssertionFailure() << "the scene differs from a " << width << " x " << height
                                                     << " window's at (" << x << ", " << y << ") of it";
            }
            const std::uint8_t* p = alone.At(x, y);
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            if (edge && (p[0] | p[1] | p[2]) != 0) {
                return ::testing::AssertionFailure() << "a sphere is cut at the scene's edge, (" << x << ", " << y << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Clicks at (x, y) and waits until the picture changes in the rectangle
// (or, with outside, outside it) where the click shows its effect. A hover
// alone is not enough: ImGui takes a click when the button comes up, a frame
// later, and a second click before that would take the first one's place.
bool ClickAndSee(OrvanelProcess* program, int x, int y, int x0, int y0, int x1, int y1, bool outside = false) {
    Image before, after;
    return program->Grab(&before) && program->Click(x, y) &&
           program->GrabWhen([&](const Image& i) { return !SameIn(i, before, x0, y0, x1, y1, outside); }, kTimeout,
                             &after);
}

// Moves the pointer away from the panel after a click at (x, y), and waits
// until the control there no longer shows itself hovered.
bool Park(OrvanelProcess* program, int x, int y) {
    Image before, after;
    return program->Grab(&before) && program->MovePointer(kParkX, kParkY) &&
           program->GrabWhen([&](const Image& i) { return !SameIn(i, before, x - 40, y - 10, x + 240, y + 10); },
                             kTimeout, &after);
}

bool Settled(OrvanelProcess* program, Image* image) { return SettledPicture(program, image, kTimeout); }

// Ctrl and a click at (x, y) make the slider there a field to type into,
// its text selected; the field shows in the rectangle. Ctrl is held as a
// hand holds it, until the field shows: ImGui takes a Ctrl-click only with
// Ctrl down in the frame that sees the button go down. The pointer first
// rests on the slider until its hover shows and the picture settles, so
// that the change awaited is the field, not the hover.
bool CtrlClickIntoField(OrvanelProcess* program, int x, int y, int x0, int y0, int x1, int y1, Image* field) {
    Image before, hovered;
    if (!program->Grab(&before) || !program->MovePointer(x, y) ||
        !program->GrabWhen([&](const Image& i) { return !SameIn(i, before, x0, y0, x1, y1); }, kTimeout, &hovered) ||
        !Settled(program, &hovered) || !program->HoldKey("Control_L", true) || !program->Click(x, y)) {
        return false;
    }
    const bool shown =
        program->GrabWhen([&](const Image& i) { return !SameIn(i, hovered, x0, y0, x1, y1); }, kTimeout, field);
    return program->HoldKey("Control_L", false) && shown;
}

// Clicks at (x, y) as a hand does, the button held until the control shows
// itself pressed in the rectangle (x0, y0)-(x1, y1) around it, and waits
// until the picture changes below it, from y1 down to y1 + below, where the
// click shows its effect. With other tests beside it on a loaded machine, a
// press now and then shows nothing (no frame shows the control pressed, and
// nothing else changes): after 5 seconds, far more than the few frames a
// press takes, the button comes up, and a hand presses again.
bool ClickHeld(OrvanelProcess* program, int x, int y, int x0, int y0, int x1, int y1, int below) {
    Image before, hovered, pressed, after;
    if (!program->Grab(&before) || !program->MovePointer(x, y) ||
        !program->GrabWhen([&](const Image& i) { return !SameIn(i, before, x0, y0, x1, y1); }, kTimeout, &hovered) ||
        !Settled(program, &hovered)) {
        return false;
    }
    const auto changed = [&](const Image& i) { return !SameIn(i, hovered, x0, y0, x1, y1); };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; attempt++) {
        if (!program->HoldButton(true)) {
            return false;
        }
        shown = program->GrabWhen(changed, 5.0, &pressed);
        if (!shown && (!program->HoldButton(false) || !Settled(program, &after) || changed(after))) {
            return false;  // the press was taken after all: a second one would undo it
        }
    }
    return shown && program->HoldButton(false) &&
           program->GrabWhen([&](const Image& i) { return !SameIn(i, pressed, x0, y1, x1, y1 + below); }, kTimeout,
                             &after);
}

// The first line the program has printed that begins with "Orvanel ": a
// command line the panel copied.
bool WaitForCopiedLine(OrvanelProcess* program, std::string* line) {
    return WaitUntil(
        [&] {
            const std::string out = "\n" + program->Stdout();
            const std::size_t start = out.find("\nOrvanel ");
            const std::size_t end = out.find('\n', start + 1);
            if (start == std::string::npos || end == std::string::npos) {
                return false;
            }
            *line = out.substr(start + 1, end - start - 1);
            return true;
        },
        kTimeout);
}

// The words of a line, as a shell splits one that needs no quotes.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The height of the panel's title bar, whose window stands margin pixels
// from the window's corner: the rows down from its top in which the pixel
// just inside its left edge keeps the bar's colour.
int TitleBarHeight(const Image& image, int margin) {
    const int x = margin + 2;
    const std::uint8_t* bar = image.At(x, margin + 1);
    int y = margin + 1;
    while (y < image.height && std::memcmp(image.At(x, y), bar, 3) == 0) {
        y++;
    }
    return y - margin;
}

}  // namespace

// Shown, the panel is a sidebar and the scene is framed whole in the rest of
// the window, as in a window of that size; hidden again, the scene has the
// whole window back.
TEST(PanelProgramTest, F1ShowsThePanelBesideTheSceneAndF1AgainGivesTheWindowBack) {
    auto program = StartPaused();
    ASSERT_NE(program, nullptr);
    Image plain, withPanel, again;
    ASSERT_TRUE(Settled(program.get(), &plain));
    ASSERT_TRUE(program->SendKey("F1"));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameIn(i, plain, 8, 8, 100, 40); }, kTimeout,
                                  &withPanel))
        << "no panel in its corner";
    ASSERT_TRUE(Settled(program.get(), &withPanel));
    EXPECT_TRUE(FramedBesidePanel(withPanel, {"--set", "paused=on"}));
    ASSERT_TRUE(program->SendKey("F1"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb == plain.rgb; }, kTimeout, &again))
        << "hidden again, the picture is not the one before";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

TEST(PanelProgramTest, AClickOnABoxChangesTheSceneAndItsKeyTicksItAgain) {
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    Image folded, unfolded, ticked, unticked, keyed;
    ASSERT_TRUE(Settled(program.get(), &folded));
    ASSERT_TRUE(program->Click(60, kShadingHeaderY));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameIn(i, folded, 8, 60, 300, 100); }, kTimeout,
                                  &unfolded))
        << "the Shading section did not unfold";
    // The pointer rests away from the panel whenever the picture is taken,
    // so that no control shows itself hovered.
    ASSERT_TRUE(Park(program.get(), 60, kShadingHeaderY));
    ASSERT_TRUE(Settled(program.get(), &ticked));

    // Specular off: the highlights go, in the scene beside the panel.
    ASSERT_TRUE(program->Click(kSpecularBoxX, kSpecularBoxY));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameScene(i, ticked); }, kTimeout, &unticked))
        << "the click on the Specular box did not change the scene";
    ASSERT_TRUE(Park(program.get(), kSpecularBoxX, kSpecularBoxY));
    ASSERT_TRUE(Settled(program.get(), &unticked));
    EXPECT_FALSE(SameIn(unticked, ticked, kSpecularBoxX - 8, kSpecularBoxY - 8, kSpecularBoxX + 8, kSpecularBoxY + 8))
        << "the box still looks ticked";

    // S turns specular on again, and the box follows. (The readout's frame
    // time may read otherwise by now: only the scene and the box count.)
    ASSERT_TRUE(program->SendKey("s"));
    EXPECT_TRUE(program->GrabWhen(
        [&](const Image& i) {
            return SameScene(i, ticked) &&
                   SameIn(i, ticked, kSpecularBoxX - 8, kSpecularBoxY - 8, kSpecularBoxX + 8, kSpecularBoxY + 8);
        },
        kTimeout, &keyed))
        << "after S the box and the scene are not as they were ticked";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

TEST(PanelProgramTest, TheCopiedCommandLineStartsTheSamePicture) {
    auto program = StartPaused({"--panel", "--set", "angle=0.7"});
    ASSERT_NE(program, nullptr);
    Image image;
    ASSERT_TRUE(Settled(program.get(), &image));
    // The section unfolds below its header; each box changes the scene.
    ASSERT_TRUE(ClickAndSee(program.get(), 60, kShadingHeaderY, 8, 60, kPanelRight, 100));
    // Ambient, Specular and Wireframe: the third, fifth and eighth rows.
    for (int row : {3, 5, 8}) {
        ASSERT_TRUE(ClickAndSee(program.get(), kSpecularBoxX, kShadingHeaderY + row * 23, kPanelSidebar, 0, 800, 600))
            << "row " << row;
    }
    // The buttons' row, under the eight rows of the unfolded section.
    ASSERT_TRUE(program->Click(230, kButtonsY + 8 * 23));
    const std::string expected =
        "Orvanel --panel --set ambient=off --set specular=off --set wireframe=on --set paused=on --set angle=0.7\n";
    EXPECT_TRUE(WaitUntil([&] { return program->Stdout().find(expected) != std::string::npos; }, kTimeout))
        << program->Stdout();
    ASSERT_TRUE(Park(program.get(), 230, kButtonsY + 8 * 23));
    Image shown;
    ASSERT_TRUE(Settled(program.get(), &shown));

    // The line, given to the snapshot tool, draws the same scene beside its
    // panel (folded).
    std::vector<std::string> args = Words(expected);
    args.erase(args.begin());
    Image drawn;
    ASSERT_TRUE(Snapshot(args, &drawn));
    ASSERT_EQ(shown.width, drawn.width);
    EXPECT_TRUE(SameScene(shown, drawn)) << "the copied line draws another scene";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
}

// The Mesh section, the third header, holds the shape: its list picks the
// cube, its box lays the floor, and the copied line draws the same scene.
TEST(PanelProgramTest, TheShapesListAndTheFloorsBoxChangeTheScene) {
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    Image start, shaped, floored;
    ASSERT_TRUE(Settled(program.get(), &start));
    const int meshY = kShadingHeaderY + 2 * 23;
    ASSERT_TRUE(ClickAndSee(program.get(), 60, meshY, 8, meshY + 15, kPanelRight, meshY + 60));
    // Its rows: the sphere mesh's slices and stacks, the model's made
    // normals and its file, the shape's list, its slices and stacks, the
    // cube's corners, the floor, the edges.
    const int shapeY = meshY + 5 * 23, floorY = meshY + 9 * 23;
    ASSERT_TRUE(ClickAndSee(program.get(), 150, shapeY, 8, shapeY + 12, kPanelRight, shapeY + 120))
        << "the shape's list did not open";
    // ImGui lays a new popup out over a frame before it draws it where it
    // stays: the first change seen may come before the list's rows.
    Image listed;
    ASSERT_TRUE(Settled(program.get(), &listed));
    // The list's words, 17 pixels apart under the box: ring, plane, cube.
    const int cubeY = shapeY + 24 + 2 * 17;
    ASSERT_TRUE(program->Click(150, cubeY));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameScene(i, start); }, kTimeout, &shaped))
        << "picking the cube did not change the scene";
    // The list has closed: what lies under the pointer now may show no
    // hover. The pointer stays over the panel.
    ASSERT_TRUE(program->MovePointer(170, 590));
    ASSERT_TRUE(Settled(program.get(), &shaped));
    ASSERT_TRUE(program->Click(kSpecularBoxX, floorY));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameScene(i, shaped); }, kTimeout, &floored))
        << "the Floor box did not change the scene";
    ASSERT_TRUE(Park(program.get(), kSpecularBoxX, floorY));
    // The buttons' row, under the ten rows of the unfolded section.
    ASSERT_TRUE(program->Click(230, kButtonsY + 10 * 23));
    const std::string expected = "Orvanel --panel --set paused=on --set shape=cube --set floor=on\n";
    EXPECT_TRUE(WaitUntil([&] { return program->Stdout().find(expected) != std::string::npos; }, kTimeout))
        << program->Stdout();
    ASSERT_TRUE(Park(program.get(), 230, kButtonsY + 10 * 23));
    ASSERT_TRUE(Settled(program.get(), &floored));
    std::vector<std::string> args = Words(expected);
    args.erase(args.begin());
    Image drawn;
    ASSERT_TRUE(Snapshot(args, &drawn));
    EXPECT_TRUE(SameScene(floored, drawn)) << "the copied line draws another scene";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

TEST(PanelProgramTest, WhileAFieldIsEditedTheKeysAreItsAlone) {
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    Image start, edited, after;
    ASSERT_TRUE(Settled(program.get(), &start));
    // Motion, the second header, unfolds to Paused, Angle and Step.
    const int motionY = kShadingHeaderY + 23, angleY = motionY + 2 * 23;
    ASSERT_TRUE(ClickAndSee(program.get(), 60, motionY, 8, motionY + 15, kPanelRight, motionY + 60));
    // Ctrl and a click make the Angle slider a field to type into.
    ASSERT_TRUE(CtrlClickIntoField(program.get(), 150, angleY, 16, angleY - 8, 200, angleY + 8, &edited))
        << "the field did not open";
    // S and Escape go to the field: S toggles nothing, and Escape, held
    // until the field is gone (ImGui reads the keys held in each frame),
    // ends the editing, not the program. The next S is the program's again.
    ASSERT_TRUE(program->SendKey("s"));
    ASSERT_TRUE(program->HoldKey("Escape", true));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameIn(i, edited, 16, angleY - 8, 200, angleY + 8); },
                                  kTimeout, &after))
        << "Escape did not end the editing";
    ASSERT_TRUE(program->HoldKey("Escape", false));
    ASSERT_TRUE(SameScene(after, start));
    ASSERT_TRUE(program->SendKey("s"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return !SameScene(i, start); }, kTimeout, &after))
        << "the last S did not switch specular off";
    ASSERT_TRUE(Settled(program.get(), &after));
    EXPECT_FALSE(SameScene(after, start))
        << "specular is on again: the first S was taken from the field";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}

// A user types 0.05 into the first light's linear attenuation, copies the
// command line and starts the program with it: the second run copies the
// very same line and draws the very same scene. The value is kept in single
// precision, so the line must carry the text typed, not the double read
// back from the float.
TEST(PanelProgramTest, TheCopiedLineStartsTheSameRunAgain) {
    // Lights, the fourth header, unfolds to the number of lights, the global
    // ambient colour and the node of Light 1; under the node (a line of 17
    // pixels) its rows.
    const int lightsY = kShadingHeaderY + 3 * 23, lightOneY = lightsY + 3 * 23;
    const int attenuationY = lightOneY + 17 + 7 * 23, linearX = 107;  // the middle of C, L, Q
    const int linearX0 = 84, linearX1 = 131;                             // the middle field's left and right
    const int buttonsY = kButtonsY, unfoldedButtonsY = buttonsY + 2 * 23 + 17 + 10 * 23, copyX = 230;

    auto first = StartPaused({"--size", "900x640", "--panel", "--set", "light1.attenuated=on"},
                             nullptr, ShaderFile::kProgramCopy, LightDrawn);
    ASSERT_NE(first, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(first->WindowSize(&width, &height));
    ASSERT_EQ(900, width);
    ASSERT_EQ(640, height);
    Image before, editing, typed, entered;
    ASSERT_TRUE(Settled(first.get(), &before));
    ASSERT_TRUE(ClickAndSee(first.get(), 60, lightsY, 8, lightsY + 15, kPanelRight, lightsY + 60));
    ASSERT_TRUE(ClickAndSee(first.get(), 60, lightOneY, 16, lightOneY + 10, kPanelRight, lightOneY + 60));
    ASSERT_TRUE(Settled(first.get(), &before));

    // Ctrl and a click make the field one to type into, its text selected.
    ASSERT_TRUE(CtrlClickIntoField(first.get(), linearX, attenuationY, linearX0, attenuationY - 8, linearX1,
                                   attenuationY + 8, &editing))
        << "the field did not open";
    const auto fieldChanged = [&](const Image& from) {
        return [&](const Image& i) { return !SameIn(i, from, linearX0, attenuationY - 8, linearX1, attenuationY + 8); };
    };
    ASSERT_TRUE(first->SendKeys({"0", "period", "0", "5"}));
    ASSERT_TRUE(first->GrabWhen(fieldChanged(editing), kTimeout, &typed)) << "nothing typed into the field";
    // Return, held until the field has closed (ImGui reads the keys held in
    // each frame), ends the editing; the scene is dimmer by then.
    ASSERT_TRUE(first->HoldKey("Return", true));
    ASSERT_TRUE(first->GrabWhen(
        [&](const Image& i) {
            return fieldChanged(typed)(i) && !SameScene(i, before);
        },
        kTimeout, &entered))
        << "the value typed did not reach the scene";
    ASSERT_TRUE(first->HoldKey("Return", false));

    ASSERT_TRUE(first->Click(copyX, unfoldedButtonsY));
    std::string copied;
    ASSERT_TRUE(WaitForCopiedLine(first.get(), &copied)) << first->Stdout();
    EXPECT_EQ("Orvanel --size 900x640 --panel --set paused=on --set light1.attenuated=on "
              "--set light1.attenuation=1,0.05,0",
              copied);
    Image firstScene;
    ASSERT_TRUE(Settled(first.get(), &firstScene));
    EXPECT_TRUE(first->EndsOnEscape(kTimeout));

    // Exactly those arguments, as a user pastes them.
    std::vector<std::string> args = Words(copied);
    ASSERT_EQ("Orvanel", args.front());
    args.erase(args.begin());
    auto second = StartPaused(args, nullptr, ShaderFile::kProgramCopy, LightDrawn);
    ASSERT_NE(second, nullptr) << "the copied line did not start the program";
    ASSERT_TRUE(second->WindowSize(&width, &height));
    EXPECT_EQ(900, width);
    EXPECT_EQ(640, height);
    Image secondScene;
    ASSERT_TRUE(Settled(second.get(), &secondScene));
    ASSERT_EQ(firstScene.width, secondScene.width);
    ASSERT_EQ(firstScene.height, secondScene.height);
    EXPECT_TRUE(SameScene(firstScene, secondScene)) << "the copied line draws another scene";
    // Its panel starts folded: the buttons lie right under the headers.
    ASSERT_TRUE(second->Click(copyX, buttonsY));
    std::string again;
    ASSERT_TRUE(WaitForCopiedLine(second.get(), &again)) << second->Stdout();
    EXPECT_EQ(copied, again);
    EXPECT_TRUE(second->EndsOnEscape(kTimeout));
    EXPECT_EQ("", first->Stderr());
    EXPECT_EQ("", second->Stderr());
}

// A click on the scene beside the sidebar places the probe on the point of
// the scene under it; the copied line names that point, which lands on the
// same sphere and the same point when the line runs again, as copied and
// in a window of another size, whose copied line is the same but its size.
TEST(PanelProgramTest, TheCopiedProbeLandsOnItsPointAtAnySize) {
    auto first = StartPaused({"--panel"});
    ASSERT_NE(first, nullptr);
    Image seen;
    ASSERT_TRUE(Settled(first.get(), &seen));
    // The yellow sphere's centre, (1.25, 2.17) units from the eye axis, in
    // the 454 × 600 pixels right of the sidebar, 11 units to the shorter side.
    const int clickX = 624, clickY = 210, sceneWidth = 800 - kPanelSidebar;
    ASSERT_TRUE(first->Click(clickX, clickY));
    ASSERT_TRUE(first->WaitForStdout(": sphere 2 (yellow)\n", kTimeout)) << first->Stdout();
    ASSERT_TRUE(first->Click(230, kButtonsY));
    std::string copied;
    ASSERT_TRUE(WaitForCopiedLine(first.get(), &copied)) << first->Stdout();
    const std::string start = "Orvanel --panel --set paused=on --set probe=@";
    ASSERT_EQ(start, copied.substr(0, start.size()));
    double px = 0, py = 0;
    char rest = 0;
    ASSERT_EQ(2, std::sscanf(copied.c_str() + start.size(), "%lf,%lf%c", &px, &py, &rest)) << copied;
    const double unit = 11.0 / std::min(sceneWidth, 600);
    EXPECT_DOUBLE_EQ((clickX - kPanelSidebar + 0.5 - 0.5 * sceneWidth) * unit, px) << copied;
    EXPECT_DOUBLE_EQ((0.5 * 600 - clickY - 0.5) * unit, py) << copied;
    EXPECT_TRUE(first->EndsOnEscape(kTimeout));

    // The block's head and point, as a run prints them.
    const auto block = [](const std::string& out, std::string* head, double p[3]) {
        const std::size_t at = out.find("Probe at ");
        const std::size_t point = out.find("\nP = (", at);
        *head = at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
        return point != std::string::npos &&
               std::sscanf(out.c_str() + point, "\nP = (%lf, %lf, %lf)", &p[0], &p[1], &p[2]) == 3;
    };
    const struct {
        const char* size;  // added to the copied line, or nothing
        int width, height;
    } runs[] = {{"", 800, 600}, {"1200x900", 1200, 900}, {"900x1000", 900, 1000}};
    for (const auto& run : runs) {
        std::vector<std::string> args = Words(copied);
        args.erase(args.begin());
        std::string line = copied;
        if (*run.size != '\0') {
            args.insert(args.begin(), {"--size", run.size});
            line.insert(std::string("Orvanel").size(), std::string(" --size ") + run.size);
        }
        auto again = StartPaused(args);
        ASSERT_NE(again, nullptr) << line;
        std::string head;
        double p[3] = {0, 0, 0};
        ASSERT_TRUE(WaitUntil([&] { return block(again->Stdout(), &head, p); }, kTimeout)) << again->Stdout();
        EXPECT_NE(std::string::npos, head.find(": sphere 2 (yellow)")) << line << ": " << head;
        // Within half a pixel of the whole window, where the probe reads it.
        const double pixel = 11.0 / std::min(run.width, run.height);
        EXPECT_NEAR(px, p[0], 0.5 * pixel + 1e-4) << line;
        EXPECT_NEAR(py, p[1], 0.5 * pixel + 1e-4) << line;
        ASSERT_TRUE(Settled(again.get(), &seen));
        ASSERT_TRUE(again->Click(230, kButtonsY));
        std::string copiedAgain;
        ASSERT_TRUE(WaitForCopiedLine(again.get(), &copiedAgain)) << line << ":\n" << again->Stdout();
        EXPECT_EQ(line, copiedAgain);
        EXPECT_TRUE(again->EndsOnEscape(kTimeout));
        EXPECT_EQ("", again->Stderr());
    }
    EXPECT_EQ("", first->Stderr());
}

// ImGui edits floats: values typed into its fields come back on the copied
// command line as typed, not as the doubles of the floats (0.07 as
// 0.07000000029802322), and a colour's fields left alone as they were.
TEST(PanelProgramTest, TypedValuesAreCopiedAsTyped) {
    // Lights, the fourth header, unfolds to the number of lights and the
    // global ambient colour, whose red field is the first of its three;
    // Motion, the second, unfolds to Paused, Angle and Step and moves
    // Lights down by its three rows.
    const int motionY = kShadingHeaderY + 23, lightsY = kShadingHeaderY + 3 * 23;
    const int ambientY = lightsY + 2 * 23, redX = 40, redX0 = 16, redX1 = 64;
    const int stepY = motionY + 3 * 23, stepX = 150;
    const int copyX = 230, copyY = kButtonsY + 3 * 23 + 2 * 23 + 17;
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    Image before, editing, typed, entered;
    ASSERT_TRUE(Settled(program.get(), &before));
    ASSERT_TRUE(ClickAndSee(program.get(), 60, lightsY, 8, lightsY + 15, kPanelRight, lightsY + 60));
    ASSERT_TRUE(Settled(program.get(), &before));

    // Types the keys into the field that Ctrl and a click at (x, y) open,
    // and holds Return until the field has closed (ImGui reads the keys
    // held in each frame).
    const auto typeInto = [&](int x, int y, int x0, int x1, const std::vector<std::string>& keys) {
        const auto fieldChanged = [&](const Image& from) {
            return [&](const Image& i) { return !SameIn(i, from, x0, y - 8, x1, y + 8); };
        };
        Image start;
        return Settled(program.get(), &start) &&
               CtrlClickIntoField(program.get(), x, y, x0, y - 8, x1, y + 8, &editing) &&
               program->SendKeys(keys) && program->GrabWhen(fieldChanged(editing), kTimeout, &typed) &&
               program->HoldKey("Return", true) &&
               program->GrabWhen(fieldChanged(typed), kTimeout, &entered) &&
               program->HoldKey("Return", false);
    };
    ASSERT_TRUE(typeInto(redX, ambientY, redX0, redX1, {"0", "period", "9"})) << "the red field took no value";
    ASSERT_TRUE(ClickAndSee(program.get(), 60, motionY, 8, motionY + 15, kPanelRight, motionY + 60));
    ASSERT_TRUE(typeInto(stepX, stepY, 16, 200, {"0", "period", "0", "7"})) << "the step field took no value";

    ASSERT_TRUE(program->Click(copyX, copyY));
    std::string copied;
    ASSERT_TRUE(WaitForCopiedLine(program.get(), &copied)) << program->Stdout();
    EXPECT_EQ("Orvanel --panel --set paused=on --set step=0.07 --set global.ambient=0.9,0.2,0.2", copied);
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ("", program->Stderr());
}

// With all eight lights' nodes open the panel runs far past the window's
// bottom: it scrolls, and the scene beside it is still framed whole.
TEST(PanelProgramTest, EightLightsOpenLeaveEverySphereWhole) {
    // Lights, the fourth header, unfolds to the number of lights, the global
    // ambient colour and a node a light, one line of 17 pixels each while
    // folded. Opened from the last up, the ones above stay where they are;
    // the picture settles after each: the panel grows over a frame or two.
    const int lightsY = kShadingHeaderY + 3 * 23, lightOneY = lightsY + 3 * 23;
    auto program = StartPaused({"--panel", "--set", "lights=8"});
    ASSERT_NE(program, nullptr);
    Image opened;
    ASSERT_TRUE(ClickAndSee(program.get(), 60, lightsY, 8, lightsY + 15, kPanelRight, lightsY + 60));
    ASSERT_TRUE(Settled(program.get(), &opened));
    for (int light = 8; light >= 1; light--) {
        const int y = lightOneY + (light - 1) * 17;
        ASSERT_TRUE(ClickHeld(program.get(), 60, y, 16, y - 8, kPanelRight, y + 8, 80)) << "light " << light;
        ASSERT_TRUE(Settled(program.get(), &opened));
    }
    ASSERT_TRUE(program->MovePointer(kParkX, kParkY));
    Image shown;
    ASSERT_TRUE(Settled(program.get(), &shown));
    EXPECT_TRUE(FramedBesidePanel(shown, {"--set", "paused=on", "--set", "lights=8"}));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

// Escape while the ring's colour picker is open closes the picker, not the
// program: the picker goes, the scene stays as it was, and the next Escape,
// with no popup open, ends the program as ever.
TEST(PanelProgramTest, EscapeInAColourPickerClosesThePickerNotTheProgram) {
    // Ring, the fifth header, unfolds to the specular colour's row, whose
    // swatch opens the picker below and right of it, over the scene. The
    // picker's place is below the swatch's tooltip, which shows on hover.
    const int ringY = kShadingHeaderY + 4 * 23, swatchX = 183, swatchY = ringY + 23;
    const int pickerX0 = 360, pickerY0 = swatchY + 70, pickerX1 = 470, pickerY1 = swatchY + 300;
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    Image folded, unfolded, picking, closed;
    ASSERT_TRUE(Settled(program.get(), &folded));
    ASSERT_TRUE(ClickAndSee(program.get(), 60, ringY, 8, ringY + 15, kPanelRight, ringY + 60));
    ASSERT_TRUE(Park(program.get(), 60, ringY));
    ASSERT_TRUE(Settled(program.get(), &unfolded));
    ASSERT_TRUE(ClickAndSee(program.get(), swatchX, swatchY, pickerX0, pickerY0, pickerX1, pickerY1))
        << "no colour picker opened over the scene";
    ASSERT_TRUE(program->MovePointer(kParkX, kParkY));
    ASSERT_TRUE(Settled(program.get(), &picking));
    ASSERT_FALSE(SameIn(picking, unfolded, pickerX0, pickerY0, pickerX1, pickerY1)) << "the picker closed by itself";

    ASSERT_TRUE(program->SendKey("Escape"));
    EXPECT_TRUE(program->GrabWhen(
        [&](const Image& i) { return SameIn(i, unfolded, pickerX0, pickerY0, pickerX1, pickerY1); }, kTimeout,
        &closed))
        << "the picker did not close";
    ASSERT_TRUE(Settled(program.get(), &closed));
    ASSERT_TRUE(program->Running()) << "Escape ended the program";
    EXPECT_TRUE(closed.rgb == unfolded.rgb) << "the picture is not the one before the picker opened";

    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

// With the panel shown, the divider of a comparison follows the pointer
// while the button holds it, shown brighter, and stays where it was let go;
// the press on it places no probe. It stays on the point of the scene it
// was let go on when F1 frames the scene in the whole window again.
TEST(PanelProgramTest, TheDividerFollowsThePointerWhileHeld) {
    auto program = StartPaused({"--panel", "--set", "compare=shading"});
    ASSERT_NE(program, nullptr);
    Image start, held, moved, released;
    ASSERT_TRUE(Settled(program.get(), &start));
    // The divider halves the scene's part of the window, beside the panel.
    const int middle = kPanelSidebar + (800 - kPanelSidebar) / 2, there = 700;
    const auto divider = [](const Image& i, int x) { return static_cast<int>(i.At(x, 550)[0]); };
    ASSERT_EQ(204, divider(start, middle)) << "no divider in the middle";
    ASSERT_TRUE(program->MovePointer(middle, 550));
    ASSERT_TRUE(program->HoldButton(true));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, middle) == 255; }, kTimeout, &held))
        << "the divider did not take the pointer";
    ASSERT_TRUE(program->MovePointer(there, 550));
    ASSERT_TRUE(program->GrabWhen(
        [&](const Image& i) { return divider(i, there) == 255 && divider(i, middle) != 255; }, kTimeout, &moved))
        << "the divider did not follow the pointer";
    ASSERT_TRUE(program->HoldButton(false));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, there) == 204; }, kTimeout, &released))
        << "the divider let go is not where it was left";
    EXPECT_EQ(std::string::npos, program->Stdout().find("Probe at")) << "the press placed a probe";
    // Beside the sidebar the scene's part, 600 high, is the narrower way
    // across; in the whole window the height spans the view.
    const double part = 800 - kPanelSidebar;
    const double fromMiddle = (there + 0.5 - kPanelSidebar - part / 2) * 600 / part;
    const int whole = static_cast<int>(std::floor(400 + fromMiddle));
    ASSERT_NE(whole, static_cast<int>(std::lround(800 * (there - kPanelSidebar) / part))) << "no point to the check";
    Image hidden;
    ASSERT_TRUE(program->SendKey("F1"));
    EXPECT_TRUE(program->GrabWhen(
        [&](const Image& i) {
            return i.At(kPanelMargin + 4, kPanelMargin + 4)[2] == 0 &&
                   (divider(i, whole) == 204 || divider(i, whole - 1) == 204 || divider(i, whole + 1) == 204);
        }, kTimeout, &hidden))
        << "with the panel hidden the divider is not at column " << whole << " on its point of the scene";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

// On a display scaled to 200 % the panel's text, its bars and its sidebar
// are twice their size at 100 %: the title bar twice as tall, the scene
// beside a sidebar that takes half the window (all it may).
TEST(PanelProgramTest, ThePanelFollowsTheDisplaysContentScale) {
    const struct {
        int dpi;
        int margin;   // the panel window's distance from the corner
        int sidebar;  // where the scene's part begins
    } cases[] = {{96, kPanelMargin, kPanelSidebar}, {192, 2 * kPanelMargin, 400}};
    int heights[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.dpi);
        const XftDpi dpi(c.dpi);
        ASSERT_TRUE(dpi.Set()) << dpi.Why();
        Image image;
        auto program = StartPaused({"--panel"}, nullptr, ShaderFile::kProgramCopy,
                                   [](const Image& i) { return i.width == 800; });
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(Settled(program.get(), &image));
        heights[i] = TitleBarHeight(image, c.margin);
        // The title bar reaches across the panel's window to the sidebar's edge.
        const std::uint8_t* bar = image.At(c.margin + 2, c.margin + 1);
        EXPECT_EQ(0, std::memcmp(bar, image.At(c.sidebar - c.margin - 4, c.margin + 1), 3)) << "the bar is narrower";
        EXPECT_NE(0, std::memcmp(bar, image.At(c.sidebar + 2, c.margin + 1), 3)) << "the bar is wider";
        EXPECT_TRUE(program->EndsOnEscape(kTimeout));
        EXPECT_EQ("", program->Stderr());
    }
    EXPECT_GE(heights[0], 15);
    EXPECT_LE(heights[0], 25);
    EXPECT_GE(heights[1], 2 * heights[0] - 2) << "at 100 % " << heights[0] << ", at 200 % " << heights[1];
}

// A start in a lesson says so: its caption on standard output after the
// key guide, and in the panel's Explain section the lesson in the list with
// its caption under it, where the same state set pair by pair shows none.
TEST(PanelProgramTest, AStartInALessonShowsItsCaption) {
    const char kLesson[] = "directional-light";
    const std::vector<std::string> byPairs = {"--panel", "--set", "light1.directional=on", "--set", "shading=phong",
                                              "--set", "angle=0.8"};
    const int kExplainHeaderY = kShadingHeaderY + 6 * 23;
    // The Explain section's first rows, down to the lesson's list.
    const int kListBottom = kExplainHeaderY + 4 * 23 + 8;
    Image shown[2];
    std::string printed[2];
    for (int lesson = 0; lesson < 2; lesson++) {
        auto program = StartPaused(lesson ? std::vector<std::string>{"--panel", "--preset", kLesson} : byPairs);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(ClickHeld(program.get(), 60, kExplainHeaderY, 8, kExplainHeaderY - 8, kPanelRight,
                              kExplainHeaderY + 8, 80))
            << "the Explain section did not open";
        ASSERT_TRUE(program->MovePointer(kParkX, kParkY));
        ASSERT_TRUE(Settled(program.get(), &shown[lesson]));
        EXPECT_TRUE(program->EndsOnEscape(kTimeout));
        printed[lesson] = program->Stdout();
    }
    EXPECT_TRUE(SameScene(shown[0], shown[1])) << "the lesson is not the state of its pairs";
    EXPECT_FALSE(SameIn(shown[0], shown[1], 8, kExplainHeaderY + 12, kPanelRight, kListBottom))
        << "the panel's list does not show the lesson the start chose";
    EXPECT_EQ(std::string::npos, printed[0].find("Lesson ")) << printed[0];
    const std::string line = std::string("Lesson ") + kLesson + ": A directional light: every point gets its light";
    const std::size_t at = printed[1].find(line);
    ASSERT_NE(std::string::npos, at) << printed[1];
    EXPECT_LT(printed[1].find("Press 'R' key (Run)"), at) << "the caption does not follow the key guide";
}

// A window that followed a display scaled to 200 % is copied as the line
// that makes it again: window.scale=auto and the size it was asked for,
// not the size it became (which the next start would double again). The
// window stays within the screen, whose pixels are all that can be read.
TEST(PanelProgramTest, TheCopiedLineOfAScaledWindowMakesTheSameWindow) {
    const XftDpi dpi(192);
    ASSERT_TRUE(dpi.Set()) << dpi.Why();
    const int copyX = 2 * 230, copyY = 2 * kButtonsY;
    auto program = StartPaused({"--size", "600x450", "--panel", "--set", "window.scale=auto"}, nullptr,
                               ShaderFile::kProgramCopy, [](const Image& i) { return i.width == 1200; });
    ASSERT_NE(program, nullptr);
    Image image;
    ASSERT_TRUE(Settled(program.get(), &image));
    ASSERT_TRUE(program->Click(copyX, copyY));
    std::string copied;
    ASSERT_TRUE(WaitForCopiedLine(program.get(), &copied)) << program->Stdout();
    EXPECT_EQ("Orvanel --size 600x450 --panel --set paused=on --set window.scale=auto", copied);
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}
