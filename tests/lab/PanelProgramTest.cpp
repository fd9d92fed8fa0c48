// The panel in the real window: F1 shows and hides it, a real mouse click on
// one of its controls changes the scene, and a key and its box agree.
//
// The controls' places are those of Dear ImGui 1.86's default style, the
// panel's window at (8, 8): a title bar, then one section header every 23
// pixels from y = 45, folded, and the rows of an unfolded section 23 pixels
// apart below its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrvanelProcess.h"
#include "Png.h"
#include "StartPaused.h"
#include "Wait.h"

namespace {

const double kTimeout = 30.0;

// The panel's rectangle with every section folded (seven headers), and two
// places in it. Beneath the buttons: the line about the shaders and the
// Reload button.
const int kPanelRight = 300, kPanelBottom = 308;
const int kShadingHeaderY = 45;
const int kSpecularBoxX = 26, kSpecularBoxY = kShadingHeaderY + 5 * 23;
const int kParkX = 790, kParkY = 590;  // the pointer's place, away from the panel
const int kUnfoldedBottom = kPanelBottom + 8 * 23 + 2;  // with the eight rows of Shading
const int kButtonsY = 249;  // the row of Save picture, Reset and Copy command line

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

// The light's own sphere, white, where it stands at angle 0: 5 units right
// of the centre, with 11 units across the window's shorter side. However
// dim the lit spheres are, it shines.
bool LightDrawn(const Image& i) {
    if (i.width == 0) {
        return false;
    }
    const std::uint8_t* p = i.At(i.width / 2 + 5 * std::min(i.width, i.height) / 11, i.height / 2);
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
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

// A grab once the picture has not changed for kQuiet seconds. A paused
// program draws only a few frames after each event, 1/60 s apart, and
// ImGui lays out what changed over the first two or three of them: two
// equal grabs may fall between two of those frames, but half a second
// without a change is more than all of them take, even at a fifth of the
// speed.
const double kQuiet = 0.5;
bool Settled(OrvanelProcess* program, Image* image) {
    Image last;
    auto since = std::chrono::steady_clock::now();
    return program->Grab(&last) && program->GrabWhen(
                                       [&](const Image& i) {
                                           const auto now = std::chrono::steady_clock::now();
                                           if (i.rgb != last.rgb) {
                                               last = i;
                                               since = now;
                                           }
                                           return std::chrono::duration<double>(now - since).count() >= kQuiet;
                                       },
                                       kTimeout, image);
}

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

}  // namespace

TEST(PanelProgramTest, F1ShowsThePanelAndF1AgainGivesThePictureBack) {
    auto program = StartPaused();
    ASSERT_NE(program, nullptr);
    Image plain, withPanel, again;
    ASSERT_TRUE(Settled(program.get(), &plain));
    ASSERT_TRUE(program->SendKey("F1"));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameIn(i, plain, 8, 8, 100, 40); }, kTimeout,
                                  &withPanel))
        << "no panel in its corner";
    ASSERT_TRUE(Settled(program.get(), &withPanel));
    EXPECT_TRUE(SameIn(withPanel, plain, 0, 0, kPanelRight + 2, kPanelBottom + 2, true))
        << "the panel changed the scene outside its rectangle";
    ASSERT_TRUE(program->SendKey("F1"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb == plain.rgb; }, kTimeout, &again))
        << "hidden again, the picture is not the one before";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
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

    // Specular off: the highlights go, far outside the panel.
    ASSERT_TRUE(program->Click(kSpecularBoxX, kSpecularBoxY));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return !SameIn(i, ticked, 320, 0, 800, 600); }, kTimeout,
                                  &unticked))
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
            return SameIn(i, ticked, 0, 0, kPanelRight + 2, kUnfoldedBottom, true) &&
                   SameIn(i, ticked, kSpecularBoxX - 8, kSpecularBoxY - 8, kSpecularBoxX + 8, kSpecularBoxY + 8);
        },
        kTimeout, &keyed))
        << "after S the box and the scene are not as they were ticked";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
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
        ASSERT_TRUE(ClickAndSee(program.get(), kSpecularBoxX, kShadingHeaderY + row * 23, 0, 0, kPanelRight + 2,
                                kUnfoldedBottom, true))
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

    // The line, given to the snapshot tool, draws the same scene (and the
    // panel, folded, inside the rectangle left out).
    RunOptions options;
    options.executable = SnapshotExecutable();
    options.args = {"--frames", "3", "--out", "shot.png"};
    std::istringstream words(expected.substr(std::string("Orvanel ").size()));
    for (std::string word; words >> word;) {
        options.args.push_back(word);
    }
    auto tool = OrvanelProcess::Start(options);
    int status = -1;
    ASSERT_TRUE(tool && tool->WaitForExit(60, &status));
    ASSERT_EQ(0, status) << tool->Stderr();
    RgbImage again;
    ASSERT_TRUE(ReadPng(tool->WorkDir() + "/shot.png", &again));
    Image drawn;
    drawn.width = again.width;
    drawn.height = again.height;
    drawn.rgb = again.rgb;
    ASSERT_EQ(shown.width, drawn.width);
    EXPECT_TRUE(SameIn(shown, drawn, 0, 0, kPanelRight + 2, kUnfoldedBottom, true))
        << "the copied line draws another scene";
    ASSERT_TRUE(program->SendKey("Escape"));
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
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
    // The panel may have grown with the field: the scene is looked at from
    // x = 400 on, where the red and yellow spheres shine.
    ASSERT_TRUE(SameIn(after, start, 400, 0, 800, 600));
    ASSERT_TRUE(program->SendKey("s"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return !SameIn(i, start, 400, 0, 800, 600); }, kTimeout,
                                  &after))
        << "the last S did not switch specular off";
    ASSERT_TRUE(Settled(program.get(), &after));
    EXPECT_FALSE(SameIn(after, start, 400, 0, 800, 600))
        << "specular is on again: the first S was taken from the field";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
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
    const int attenuationY = lightOneY + 17 + 7 * 23, linearX = 140;  // the middle of C, L, Q
    const int buttonsY = kButtonsY, unfoldedButtonsY = buttonsY + 2 * 23 + 17 + 10 * 23, copyX = 230;
    // The panel's rectangle with the light unfolded; the scene is compared
    // outside it.
    const int unfoldedRight = 392, unfoldedBottom = 601;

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
    ASSERT_TRUE(CtrlClickIntoField(first.get(), linearX, attenuationY, 100, attenuationY - 8, 176, attenuationY + 8,
                                   &editing))
        << "the field did not open";
    const auto fieldChanged = [&](const Image& from) {
        return [&](const Image& i) { return !SameIn(i, from, 100, attenuationY - 8, 176, attenuationY + 8); };
    };
    ASSERT_TRUE(first->SendKeys({"0", "period", "0", "5"}));
    ASSERT_TRUE(first->GrabWhen(fieldChanged(editing), kTimeout, &typed)) << "nothing typed into the field";
    // Return, held until the field has closed (ImGui reads the keys held in
    // each frame), ends the editing; the scene is dimmer by then.
    ASSERT_TRUE(first->HoldKey("Return", true));
    ASSERT_TRUE(first->GrabWhen(
        [&](const Image& i) {
            return fieldChanged(typed)(i) && !SameIn(i, before, 0, 0, unfoldedRight, unfoldedBottom, true);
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
    ASSERT_TRUE(first->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(first->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);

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
    EXPECT_TRUE(SameIn(firstScene, secondScene, 0, 0, unfoldedRight, unfoldedBottom, true))
        << "the copied line draws another scene";
    // Its panel starts folded: the buttons lie right under the headers.
    ASSERT_TRUE(second->Click(copyX, buttonsY));
    std::string again;
    ASSERT_TRUE(WaitForCopiedLine(second.get(), &again)) << second->Stdout();
    EXPECT_EQ(copied, again);
    ASSERT_TRUE(second->SendKey("Escape"));
    ASSERT_TRUE(second->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ("", first->Stderr());
    EXPECT_EQ("", second->Stderr());
}

// Escape while the ring's colour picker is open closes the picker, not the
// program: the picker goes, the scene stays as it was, and the next Escape,
// with no popup open, ends the program as ever.
TEST(PanelProgramTest, EscapeInAColourPickerClosesThePickerNotTheProgram) {
    // Ring, the fifth header, unfolds to the specular colour's row, whose
    // swatch opens the picker below and right of it, over the scene. The
    // picker's place is below the swatch's tooltip, which shows on hover.
    const int ringY = kShadingHeaderY + 4 * 23, swatchX = 214, swatchY = ringY + 23;
    const int pickerX0 = 360, pickerY0 = swatchY + 70, pickerX1 = 500, pickerY1 = swatchY + 300;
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

    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status)) << "with the picker closed, Escape ends the program";
    EXPECT_EQ(0, status);
    EXPECT_EQ("", program->Stderr());
}

// With the panel shown, the divider of a comparison follows the pointer
// while the button holds it, shown brighter, and stays where it was let go;
// the press on it places no probe.
TEST(PanelProgramTest, TheDividerFollowsThePointerWhileHeld) {
    auto program = StartPaused({"--panel", "--set", "compare=shading"});
    ASSERT_NE(program, nullptr);
    Image start, held, moved, released;
    ASSERT_TRUE(Settled(program.get(), &start));
    const auto divider = [](const Image& i, int x) { return static_cast<int>(i.At(x, 550)[0]); };
    ASSERT_EQ(204, divider(start, 400)) << "no divider in the middle";
    ASSERT_TRUE(program->MovePointer(400, 550));
    ASSERT_TRUE(program->HoldButton(true));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, 400) == 255; }, kTimeout, &held))
        << "the divider did not take the pointer";
    ASSERT_TRUE(program->MovePointer(600, 550));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, 600) == 255 && divider(i, 400) != 255; },
                                  kTimeout, &moved))
        << "the divider did not follow the pointer";
    ASSERT_TRUE(program->HoldButton(false));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return divider(i, 600) == 204; }, kTimeout, &released))
        << "the divider let go is not where it was left";
    EXPECT_EQ(std::string::npos, program->Stdout().find("Probe at")) << "the press placed a probe";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ("", program->Stderr());
}
