// The probe in the real program: placed by --set or by a click on the scene
// with the panel shown, it prints its block on standard output, whose total
// is the pixel the Phong program drew there and whose pixel line is what
// the window shows; the paused program prints it again when its state
// changes, and a pixel with no sphere says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lab/Panel.h"
#include "math/ViewMatrices.h"
#include "scene/Camera.h"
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

// Whether the middle of an 800 x 600 picture shows something lit: a shape
// or the floor, where the ring's spheres are not.
bool LitInTheMiddle(const Image& i) { return i.width == 800 && Lit(i, 300, 200, 500, 400); }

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

// The red sphere's highlight, where the light at (5, 0) meets it, is (571,
// 299) in the window; (536, 280) lies in its shadow, lit by the ambient
// light alone. Where the ring's spheres alone are drawn the background has
// no sphere; beside a shape or the floor, no surface.
TEST(ProbeProgramTest, APixelWithNoSphereOrOutsideTheWindowSaysSo) {
    const struct {
        const char* probe;
        const char* says;
        std::vector<std::string> more;
    } cases[] = {
        {"probe=400,300", "Probe at 400,300: no sphere there.\n", {}},
        {"probe=900,300", "Probe at 900,300: outside the window (800 x 600).\n", {}},
        {"probe=100,650", "Probe at 100,650: outside the window (800 x 600).\n", {}},
        // Beside the cube, and above the floor's far edge in an orbit.
        {"probe=60,60", "Probe at 60,60: no surface there.\n", {"--set", "shape=cube"}},
        {"probe=400,20", "Probe at 400,20: no surface there.\n",
         {"--set", "floor=on", "--set", "camera=orbit", "--set", "camera.helpers=off"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--set", c.probe};
        args.insert(args.end(), c.more.begin(), c.more.end());
        auto program = c.more.empty() ? StartPaused(args)
                                      : StartPaused(args, nullptr, ShaderFile::kProgramCopy, LitInTheMiddle);
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->WaitForStdout(c.says, kTimeout)) << program->Stdout();
        Quit(program.get());
    }
}

// A point of the scene, as a copied line or a link names it, stays on its
// point whatever the window's size (a HiDPI screen, a page zoomed, another
// size): the yellow sphere's centre, (1.25, 2.165) units from the eye axis,
// is sphere 2 at every size, at the pixel that holds it, and the block's
// point lies within that pixel. The pixel form stays a pixel: at half the
// size its pixel falls beside every sphere.
TEST(ProbeProgramTest, APointOfTheSceneStaysOnItAtAnyWindowSize) {
    const double px = 1.25, py = 2.165;
    const struct {
        int width, height;
    } sizes[] = {{800, 600}, {400, 300}, {1200, 900}, {600, 800}, {1000, 500}};
    const auto ringDrawn = [](const Image& i) { return i.width > 0 && ScenePixel(i, 2.5, 0.0, false)[0] > 60; };
    for (const auto& size : sizes) {
        const std::string wxh = std::to_string(size.width) + "x" + std::to_string(size.height);
        auto program = StartPaused({"--size", wxh, "--set", "probe=@1.25,2.165"}, nullptr,
                                   ShaderFile::kProgramCopy, ringDrawn);
        ASSERT_NE(program, nullptr) << wxh;
        // The shorter side spans 11 units.
        const double unit = 11.0 / std::min(size.width, size.height);
        const int x = static_cast<int>(std::floor(px / unit + 0.5 * size.width));
        const int y = static_cast<int>(std::floor(0.5 * size.height - py / unit));
        const std::string head = "Probe at " + std::to_string(x) + "," + std::to_string(y) + ": sphere 2 (yellow)\n";
        std::size_t start = 0;
        ASSERT_TRUE(WaitForBlock(program.get(), head, 1, &start)) << wxh << ":\n" << program->Stdout();
        double p[3];
        ASSERT_TRUE(Triple(program->Stdout(), start, "P", p)) << wxh;
        EXPECT_NEAR(px, p[0], 0.5 * unit + 1e-4) << wxh;
        EXPECT_NEAR(py, p[1], 0.5 * unit + 1e-4) << wxh;
        Quit(program.get());
    }
    // The same point's pixel at 800 x 600, in a window of half the size.
    auto program = StartPaused({"--size", "400x300", "--set", "probe=468,182"}, nullptr, ShaderFile::kProgramCopy,
                               ringDrawn);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->WaitForStdout("Probe at 468,182: outside the window (400 x 300).\n", kTimeout))
        << program->Stdout();
    Quit(program.get());
}

// A resize moves a point of the scene to another pixel. A wider window only
// moves it sideways: the same point, whose block is not printed again; the
// next change of a setting prints it, at its new pixel. A shorter one frames
// the scene smaller: the point's new pixel prints its block.
TEST(ProbeProgramTest, AResizeMovesAPointOfTheSceneToItsNewPixel) {
    auto program = StartPaused({"--set", "probe=@1.25,2.165"});
    ASSERT_NE(program, nullptr);
    // Its pixels by hand: 11 units to the shorter side, the eye axis at the
    // window's centre.
    const std::string at800 = "Probe at 468,181: sphere 2 (yellow)\n";
    const std::string at1000 = "Probe at 568,181: sphere 2 (yellow)\n";
    std::size_t start = 0;
    ASSERT_TRUE(WaitForBlock(program.get(), at800, 1, &start)) << program->Stdout();
    ASSERT_TRUE(program->Resize(1000, 600));
    // The scene drawn in the wider window, before the change.
    Image wider;
    ASSERT_TRUE(program->GrabWhen(
        [](const Image& i) { return i.width == 1000 && ScenePixel(i, 2.5, 0.0, false)[0] > 60; }, kTimeout, &wider));
    ASSERT_TRUE(program->SendKey("a"));
    ASSERT_TRUE(WaitForBlock(program.get(), at1000, 1, &start)) << program->Stdout();
    std::string out = program->Stdout();
    EXPECT_EQ(out.find("Probe at "), out.rfind("Probe at ", start - 1)) << "the resize printed a block:\n" << out;
    double ambient[3] = {1.0, 1.0, 1.0};
    ASSERT_TRUE(Triple(out, start, "global.ambient", ambient));
    EXPECT_EQ(0.0, ambient[0] + ambient[1] + ambient[2]) << "the block after the resize is not the change's";
    ASSERT_TRUE(program->Resize(1000, 300));
    ASSERT_TRUE(WaitForBlock(program.get(), "Probe at 534,90: sphere 2 (yellow)\n", 1, &start)) << program->Stdout();
    Quit(program.get());
}

// The pixel the shaders draw is the equation at the mesh's point and
// normal, which the rasteriser interpolates over the triangle under the
// pixel: under Phong the total, on a coarse mesh and in the highlight too;
// under Gouraud the corners' totals blended, of which a note tells where
// it is not the total, and by how much.
TEST(ProbeProgramTest, ThePixelIsTheTotalOrTheNoteSaysByHowMuchNot) {
    const struct {
        const char* what;
        std::vector<std::string> state;
        bool note;
    } cases[] = {
        {"Phong, 8 x 8, the highlight", {"shading=phong", "mesh.slices=8", "mesh.stacks=8", "probe=571,299"}, false},
        {"Phong, 16 x 16, the highlight", {"shading=phong", "probe=571,299"}, false},
        {"Phong, 32 x 32, the highlight", {"shading=phong", "mesh.slices=32", "mesh.stacks=32", "probe=571,299"}, false},
        {"Phong, 8 x 8, the rim", {"shading=phong", "mesh.slices=8", "mesh.stacks=8", "probe=586,300"}, false},
        {"Gouraud, 16 x 16, the highlight", {"probe=571,299"}, true},
        {"Gouraud, 8 x 8, the highlight", {"mesh.slices=8", "mesh.stacks=8", "probe=571,299"}, true},
        {"Gouraud, 16 x 16, the shadow", {"probe=536,280"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const std::string& set : c.state) {
            args.insert(args.end(), {"--set", set});
        }
        auto program = StartPaused(args);
        ASSERT_NE(program, nullptr) << c.what;
        std::size_t start = 0;
        ASSERT_TRUE(WaitForBlock(program.get(), ": sphere 1 (red)\n", 1, &start)) << c.what << program->Stdout();
        const std::string out = program->Stdout();
        double total[3], pixel[3];
        ASSERT_TRUE(Triple(out, start, "total", total)) << c.what;
        ASSERT_TRUE(Triple(out, start, "pixel", pixel)) << c.what;
        double apart = 0.0;
        for (int ch = 0; ch < 3; ch++) {
            apart = std::max(apart, std::fabs(255.0 * total[ch] - pixel[ch]));
        }
        const std::size_t note = out.find("\nnote = ", start);
        if (!c.note) {
            EXPECT_LE(apart, 2.0) << c.what << ": the pixel is not the total\n" << out.substr(start);
            EXPECT_EQ(std::string::npos, note) << c.what << ": a note where the pixel is the total";
        } else {
            ASSERT_NE(std::string::npos, note) << c.what << ": no note where the pixel is not the total";
            int by = 0;
            ASSERT_EQ(1, std::sscanf(out.c_str() + note, "\nnote = Gouraud: the pixel differs from the total by %d/255", &by))
                << out.substr(note);
            EXPECT_NEAR(apart, by, 2.5) << c.what << ": the note is not the pixel's difference";
            EXPECT_GT(by, 2) << c.what;
            // The corners' blend it names is the pixel.
            const std::size_t corners = out.find("corners, (", note);
            double blend[3] = {-9.0, -9.0, -9.0};
            ASSERT_NE(std::string::npos, corners) << out.substr(note);
            ASSERT_EQ(3, std::sscanf(out.c_str() + corners + 9, "(%lf, %lf, %lf) here", &blend[0], &blend[1], &blend[2]))
                << out.substr(note);
            for (int ch = 0; ch < 3; ch++) {
                EXPECT_NEAR(pixel[ch], blend[ch], 2.0) << c.what << ", channel " << ch;
            }
        }
        Quit(program.get());
    }
}

// The block can be worked by hand: from its printed lines alone, the
// specular term at exponent 256, where each digit of the dot product
// counts 256 times, comes out to 3 decimals, and the printed vectors give
// the printed dot products.
TEST(ProbeProgramTest, TheSpecularTermCanBeWorkedAgainFromThePrintedLines) {
    const struct {
        const char* vector;  // the specular term's vector and its dot product
        const char* dot;
        const char* halfway;
    } cases[] = {{"light1.R", "light1.RdotV", "halfway=off"}, {"light1.H", "light1.NdotH", "halfway=on"}};
    for (const auto& c : cases) {
        auto program = StartPaused({"--set", "shading=phong", "--set", "ring.exponent=256", "--set", c.halfway, "--set",
                                    "probe=571,299"});
        ASSERT_NE(program, nullptr);
        std::size_t start = 0;
        ASSERT_TRUE(WaitForBlock(program.get(), "Probe at 571,299: sphere 1 (red)\n", 1, &start)) << program->Stdout();
        const std::string out = program->Stdout();
        const auto number = [&](const std::string& name) {
            const std::size_t at = out.find("\n" + name + " = ", start);
            double x = -1.0;
            EXPECT_TRUE(at != std::string::npos && std::sscanf(out.c_str() + at + name.size() + 4, "%lf", &x) == 1)
                << name << " is not printed";
            return x;
        };
        const auto triple = [&](const std::string& name) {
            std::vector<double> v(3, 0.0);
            EXPECT_TRUE(Triple(out, start, name, v.data())) << name << " is not printed";
            return v;
        };
        const auto dot = [](const std::vector<double>& a, const std::vector<double>& b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        const bool halfway = std::string(c.vector) == "light1.H";
        EXPECT_NE(std::string::npos, out.find("\nspace = eye space", start));
        EXPECT_NE(std::string::npos, out.find("\nlight1.position = (", start));
        const std::vector<double> n = triple("N"), v = triple("V"), l = triple("light1.L"), s = triple(c.vector);
        EXPECT_NEAR(dot(n, l), number("light1.NdotL"), 1e-5);
        EXPECT_NEAR(halfway ? dot(n, s) : dot(s, v), number(c.dot), 1e-5);
        const double clamped = number(std::string(c.dot) + ".clamped");
        EXPECT_EQ(std::max(number(c.dot), 0.0), clamped);
        EXPECT_EQ(256.0, number("material.exponent"));
        const std::vector<double> lightColour = triple("light1.specularColor"), material = triple("material.specular");
        const std::vector<double> printed = triple("light1.specular");
        const double factor = number("light1.attenuation") * number("light1.spot") * std::pow(clamped, 256.0);
        EXPECT_GT(factor, 0.5) << "the probe is not in the highlight";
        for (int ch = 0; ch < 3; ch++) {
            EXPECT_NEAR(lightColour[ch] * material[ch] * factor, printed[ch], 5e-4) << c.dot << ", channel " << ch;
        }
        Quit(program.get());
    }
}

// In a comparison the block explains the side its pixel is drawn on, and
// names it: its program, its specular vector, its viewer.
TEST(ProbeProgramTest, InAComparisonTheBlockExplainsTheSideOfItsPixel) {
    const struct {
        const char* shading;
        const char* compare;
        const char* probe;
        const char* side;
        const char* present;  // a line only this side's block has
        const char* absent;
    } cases[] = {
        // The right side's highlight: Phong draws the total, Gouraud needs a note.
        {"shading=gouraud", "compare=shading", "probe=571,299", "side = right side: phong\n", "\ntotal = ",
         "\nnote = "},
        {"shading=phong", "compare=shading", "probe=571,299", "side = right side: gouraud\n",
         "\nnote = Gouraud: ", "\nlight1.H = "},
        {"shading=phong", "compare=halfway", "probe=571,299", "side = right side: halfway\n", "\nlight1.NdotH = ",
         "\nlight1.R = "},
        {"shading=phong", "compare=halfway", "probe=230,299", "side = left side: reflection\n",
         "\nlight1.RdotV = ", "\nlight1.H = "},
    };
    for (const auto& c : cases) {
        auto program = StartPaused({"--set", c.shading, "--set", c.compare, "--set", c.probe});
        ASSERT_NE(program, nullptr);
        std::size_t start = 0;
        ASSERT_TRUE(WaitForBlock(program.get(), std::string("Probe at ") + (c.probe + 6) + ": sphere", 1, &start))
            << program->Stdout();
        const std::string block = program->Stdout().substr(start);
        EXPECT_NE(std::string::npos, block.find(c.side)) << c.compare << " " << c.probe << "\n" << block;
        EXPECT_NE(std::string::npos, block.find(c.present)) << c.compare << " " << c.probe << "\n" << block;
        EXPECT_EQ(std::string::npos, block.find(c.absent)) << c.compare << " " << c.probe << "\n" << block;
        double total[3], pixel[3];
        ASSERT_TRUE(Triple(block, 0, "total", total));
        ASSERT_TRUE(Triple(block, 0, "pixel", pixel));
        for (int ch = 0; ch < 3 && block.find("\nnote = ") == std::string::npos; ch++) {
            EXPECT_NEAR(255.0 * total[ch], pixel[ch], 2.0) << c.compare << " " << c.probe << ", channel " << ch;
        }
        Quit(program.get());
    }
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

    // Hidden, the panel gives the scene the whole window: the probe stays
    // on its point, whose lighting has not changed, and nothing is printed
    // again. A change of a setting prints the next block, of the same point.
    const std::string first = out.substr(head, out.find("\npixel = (", head) - head);
    Image seen;
    ASSERT_TRUE(program->SendKey("F1"));
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return !Lit(i, 20, 20, 200, 200); }, kTimeout, &seen))
        << "the panel did not go";
    // Ambient off: the next block's global ambient term is 0.
    ASSERT_TRUE(program->SendKey("a"));
    std::size_t dark = std::string::npos;  // where the block without ambient light starts
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string now = program->Stdout();
            for (std::size_t at = now.find("Probe at ", head + 1); at != std::string::npos;
                 at = now.find("Probe at ", at + 1)) {
                double ambient[3] = {1.0, 1.0, 1.0};
                if (Triple(now, at, "global.ambient", ambient) && ambient[0] + ambient[1] + ambient[2] == 0.0) {
                    dark = at;
                    return true;
                }
            }
            return false;
        },
        kTimeout))
        << program->Stdout().substr(head);
    const std::string now = program->Stdout();
    const std::size_t again = dark;
    EXPECT_EQ(again, now.find("Probe at ", head + 1)) << "a block was printed on F1:\n" << now.substr(head);
    EXPECT_EQ(first.substr(0, first.find("\nN = ")), now.substr(again, first.find("\nN = ")))
        << "the probe left its point";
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

// In the orbit, seen in perspective beside the panel, a click without
// motion places the probe on the surface under the pointer: a point of the
// world, through the camera to the pixel of the scene's part that shows
// it, is named and is the block's point in the world, within the pixel or
// two between the click and the centre of the window's pixel it lands on
// (a pixel there spans some 0.02 units, more on the slanting floor).
TEST(ProbeProgramTest, AClickInTheOrbitPlacesTheProbeOnTheSurfaceUnderIt) {
    auto program = StartPaused({"--panel", "--set", "camera=orbit", "--set", "floor=on", "--set", "camera.helpers=off"});
    ASSERT_NE(program, nullptr);
    Camera camera;
    camera.kind = CameraKind::kOrbit;
    const int sceneWidth = 800 - kPanelSidebar;
    const MatrixR4 toPicture = Product(CameraProjection(camera, sceneWidth, 600), CameraView(camera));
    const struct {
        const char* what;
        VectorR3 world;
        const char* head;
    } cases[] = {
        {"the red sphere's top", {2.5, 0.0, 1.0}, ": sphere 1 (red)\n"},
        {"the floor before the ring", {0.5, -4.5, -1.0}, ": the floor\n"},
        {"the blue sphere's near side", {-1.25, -2.965, 0.6}, ": sphere 5 (blue)\n"},
    };
    std::size_t from = 0;
    for (const auto& c : cases) {
        const VectorR3 ndc = ProjectPoint(toPicture, c.world);
        const int x = kPanelSidebar + static_cast<int>(std::floor(0.5 * (ndc.x + 1.0) * sceneWidth));
        const int y = static_cast<int>(std::floor(0.5 * (1.0 - ndc.y) * 600));
        ASSERT_TRUE(program->Click(x, y)) << c.what;
        std::size_t start = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::string out = program->Stdout();
                const std::size_t head = out.find(c.head, from);
                if (head == std::string::npos || out.find("\npixel = (", head) == std::string::npos) {
                    return false;
                }
                start = out.rfind("Probe at ", head);
                return true;
            },
            kTimeout))
            << c.what << " at " << x << "," << y << ":\n" << program->Stdout().substr(from);
        const std::string out = program->Stdout();
        EXPECT_NE(std::string::npos, out.find("\nspace = eye space: the eye at the origin looks down -z, the world's", start))
            << c.what;
        double p[3];
        ASSERT_TRUE(Triple(out, start, "P.world", p)) << c.what << "\n" << out.substr(start);
        EXPECT_NEAR(c.world.x, p[0], 0.12) << c.what;
        EXPECT_NEAR(c.world.y, p[1], 0.12) << c.what;
        EXPECT_NEAR(c.world.z, p[2], 0.12) << c.what;
        from = out.find("\npixel = (", start);
    }
    Quit(program.get());
}
