// The probe in the real program: placed by --set or by a click on the scene
// with the panel shown, it prints its block on standard output, whose total
// is the pixel the Phong program drew there and whose pixel line is what
// the window shows; the paused program prints it again when its state
// changes, and a pixel with no sphere says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/StartPaused.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 30.0;

// The value of "NAME = (a, b, c)" in the block that begins at from, or
// false when the block has no such line.
bool Triple(const std::string& out, std::size_t from, const std::string& name, double v[3]) {
    const std::size_t at = out.find("\n" + name + " = (", from);
    return at != std::string::npos &&
           std::sscanf(out.c_str() + at + name.size() + 5, "%lf, %lf, %lf", &v[0], &v[1], &v[2]) == 3;
}

// Waits for the count-th block of the probe at X,Y and gives where it starts.
bool WaitForBlock(OrvanelProcess* program, const std::string& head, int count, std::size_t* start) {
    return WaitUntil(
        [&] {
            const std::string out = program->Stdout();
            std::size_t at = std::string::npos;
            int found = 0;
            for (std::size_t from = 0; found < count; from = at + 1, found++) {
                at = out.find(head, from);
                if (at == std::string::npos) {
                    return false;
                }
            }
            // The block is whole once its pixel line has come.
            if (out.find("\npixel = (", at) == std::string::npos) {
                return false;
            }
            *start = at;
            return true;
        },
        kTimeout);
}

// Whether anything is drawn in the rectangle: the panel's headers there,
// say, where the scene has only black.
bool Lit(const Image& i, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1 && i.width > 0; y++) {
        for (int x = x0; x < x1; x++) {
            lit += i.At(x, y)[0] + i.At(x, y)[1] + i.At(x, y)[2] > 150 ? 1 : 0;
        }
    }
    return lit > 20;
}

void Quit(OrvanelProcess* program) {
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

}  // namespace

// On the finest mesh the drawn sphere is the probe's exact one, within the
// shading tests' 2 units of 255. The pixel line is the scene's pixel as the
// same state draws it without the probe, whose arrows lie over it; they
// reach 1.5 units (82 pixels here) from the point, and nothing else moves.
TEST(ProbeProgramTest, TheBlockExplainsThePixelTheWindowShows) {
    const std::vector<std::string> state = {"--set", "shading=phong", "--set", "mesh.slices=255", "--set",
                                            "mesh.stacks=255"};
    Image scene, probed;
    auto program = StartPaused(state, &scene);
    ASSERT_NE(program, nullptr);
    Quit(program.get());
    std::vector<std::string> withProbe = state;
    withProbe.insert(withProbe.end(), {"--set", "probe=536,280"});
    program = StartPaused(withProbe, &probed);
    ASSERT_NE(program, nullptr);
    int near = 0, far = 0;
    for (int y = 0; y < scene.height; y++) {
        for (int x = 0; x < scene.width; x++) {
            const bool changed = std::memcmp(scene.At(x, y), probed.At(x, y), 3) != 0;
            const bool inReach = (x - 536) * (x - 536) + (y - 280) * (y - 280) <= 100 * 100;
            (inReach ? near : far) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(near, 100) << "no arrows drawn";
    EXPECT_EQ(0, far) << "the probe changed the picture away from its arrows";
    const std::string head = "Probe at 536,280: sphere 1 (red)\n";
    std::size_t start = 0;
    ASSERT_TRUE(WaitForBlock(program.get(), head, 1, &start)) << program->Stdout();
    const std::string out = program->Stdout();
    double n[3], total[3], pixel[3];
    ASSERT_TRUE(Triple(out, start, "N", n));
    ASSERT_TRUE(Triple(out, start, "total", total));
    ASSERT_TRUE(Triple(out, start, "pixel", pixel));
    EXPECT_NEAR(1.0, n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1e-3) << "N is a unit vector";
    EXPECT_GT(n[1], 0.1) << "a point above the red sphere's middle faces up";
    const std::uint8_t* shown = scene.At(536, 280);
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(shown[c], pixel[c]) << "channel " << c << ": the pixel line is not the window's pixel";
        EXPECT_NEAR(255.0 * total[c], pixel[c], 2.0) << "channel " << c;
    }
    for (const char* name : {"P = (", "V = (", "light1.L = (", "light1.R = (", "light1.NdotL = ", "light1.RdotV = ",
                             "light1.attenuation = 1.0000", "light1.spot = 1.0000", "light1.specular = ("}) {
        EXPECT_NE(std::string::npos, out.find(std::string("\n") + name, start)) << name;
    }
    EXPECT_EQ(std::string::npos, out.find("\nnote = ", start)) << "Phong needs no note";

    // Paused, a change prints the block again: specular off, its term is 0.
    ASSERT_TRUE(program->SendKey("s"));
    ASSERT_TRUE(WaitForBlock(program.get(), head, 2, &start)) << program->Stdout();
    double specular[3];
    ASSERT_TRUE(Triple(program->Stdout(), start, "light1.specular", specular));
    EXPECT_EQ(0.0, specular[0] + specular[1] + specular[2]);
    Quit(program.get());
}

TEST(ProbeProgramTest, APixelWithNoSphereSaysSoAndGouraudSaysWhyThePixelDiffers) {
    auto program = StartPaused({"--set", "probe=400,300"});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForStdout("Probe at 400,300: no sphere there.\n", kTimeout)) << program->Stdout();
    Quit(program.get());

    program = StartPaused({"--set", "probe=536,280"});
    ASSERT_NE(program, nullptr);
    std::size_t start = 0;
    ASSERT_TRUE(WaitForBlock(program.get(), "Probe at 536,280: sphere 1 (red)\n", 1, &start));
    EXPECT_NE(std::string::npos, program->Stdout().find("\nnote = Gouraud: ", start));
    Quit(program.get());
}

// With the panel shown, a click on the scene beside it places the probe on
// the point under the pointer; a click on the panel is the panel's. The
// probe's pixel is the whole window's, as the program draws it with the
// panel hidden, so that F1 moves the scene and the probe stays on its point.
TEST(ProbeProgramTest, AClickOnTheScenePlacesTheProbe) {
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    // The Shading header, on the panel, once the panel is there: it
    // unfolds below its header, and no probe is placed.
    Image folded, unfolded;
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return Lit(i, 240, 62, 290, 74); }, kTimeout, &folded));
    ASSERT_TRUE(program->Click(60, 45));
    // Unfolded, the Motion header's place holds the first row of Shading.
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return !Lit(i, 240, 62, 290, 74); }, kTimeout, &unfolded))
        << "the Shading section did not unfold";
    // The yellow sphere's centre, at 60 degrees round the ring, 2.5 units
    // out: (1.25, 2.17) units from the eye axis, (468, 182) in the whole
    // window, 54.5 pixels to a unit; beside the panel, 41.3 pixels to a unit
    // from the centre of the 454 pixels right of the sidebar, (624, 210).
    ASSERT_TRUE(program->Click(624, 210));
    std::size_t start = 0;
    ASSERT_TRUE(WaitForBlock(program.get(), ": sphere 2 (yellow)\n", 1, &start)) << program->Stdout();
    const std::string out = program->Stdout();
    const std::size_t head = out.rfind("Probe at ", start);
    EXPECT_EQ(head, out.find("Probe at ")) << "the click on the panel placed a probe";
    int x = 0, y = 0;
    ASSERT_EQ(2, std::sscanf(out.c_str() + head, "Probe at %d,%d", &x, &y));
    // A pixel beside the panel is 1.3 of the whole window's.
    EXPECT_NEAR(468, x, 1);
    EXPECT_NEAR(182, y, 1);

    // Hidden, the panel gives the scene the whole window: the block comes
    // again, of the same point, every line but the pixel's as before.
    const std::string first = out.substr(head, out.find("\npixel = (", head) - head);
    ASSERT_TRUE(program->SendKey("F1"));
    std::size_t again = 0;
    ASSERT_TRUE(WaitForBlock(program.get(), out.substr(head, start + 1 - head), 2, &again)) << program->Stdout();
    EXPECT_EQ(first, program->Stdout().substr(again, first.size()));
    Quit(program.get());
}

// A click made while the panel is hidden is no click on the scene: when
// F1 shows the panel again, no probe lands where the pointer stands.
TEST(ProbeProgramTest, AClickWhileThePanelIsHiddenPlacesNoProbe) {
    auto program = StartPaused({"--panel"});
    ASSERT_NE(program, nullptr);
    const auto panelShown = [](const Image& i) { return Lit(i, 240, 62, 290, 74); };
    Image seen;
    ASSERT_TRUE(program->GrabWhen(panelShown, kTimeout, &seen));
    ASSERT_TRUE(program->SendKey("F1"));
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return !Lit(i, 20, 20, 200, 200); }, kTimeout, &seen))
        << "the panel did not go";
    // On the red sphere, and beside the panel when it is shown again.
    ASSERT_TRUE(program->Click(560, 300));
    ASSERT_TRUE(program->SendKey("F1"));
    ASSERT_TRUE(program->GrabWhen(panelShown, kTimeout, &seen)) << "the panel did not come back";
    // The yellow sphere beside the panel, as in the test above.
    ASSERT_TRUE(program->Click(624, 210));
    std::size_t start = 0;
    ASSERT_TRUE(WaitForBlock(program.get(), ": sphere 2 (yellow)\n", 1, &start)) << program->Stdout();
    const std::string out = program->Stdout();
    EXPECT_EQ(out.rfind("Probe at ", start), out.find("Probe at ")) << "the hidden click placed a probe:\n" << out;
    Quit(program.get());
}
