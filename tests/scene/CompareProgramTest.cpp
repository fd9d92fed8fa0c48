// Two states in one picture, drawn by the snapshot tool: each side of the
// divider is, pixel for pixel, the picture of its own state drawn alone
// (but for the label at its top), and the divider is a column of one pixel
// where compare.at puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/SnapshotRun.h"

namespace {

// The labels stand in the picture's top 24 rows: their letters are 14
// pixels high, 6 below the top.
const int kLabelRows = 24;

// How many pixels of columns [x0, x1) differ between two pictures, below
// the labels' rows.
int Differing(const RgbImage& a, const RgbImage& b, int x0, int x1) {
    int differing = 0;
    for (int y = kLabelRows; y < a.height; y++) {
        for (int x = x0; x < x1; x++) {
            const std::size_t at = 3 * (static_cast<std::size_t>(y) * a.width + x);
            differing += std::memcmp(&a.rgb[at], &b.rgb[at], 3) != 0 ? 1 : 0;
        }
    }
    return differing;
}

}  // namespace

TEST(CompareProgramTest, EachSideIsThePictureOfItsState) {
    const std::vector<std::string> state = {"--frames", "2", "--size", "800x600", "--set", "paused=on",
                                            "--set", "angle=0.3", "--set", "light1.spot=on", "--set",
                                            "light1.cutoff=25", "--set", "mesh.slices=8", "--set", "mesh.stacks=8"};
    const struct {
        const char* compare;
        const char* at;
        int split;          // the divider's column
        const char* other;  // the right side's state
        const char* shape = "shape=ring";  // what both sides show
    } cases[] = {
        {"shading", "0.5", 400, "shading=phong"},
        {"halfway", "0.3", 240, "halfway=on"},
        {"localviewer", "0.7", 560, "localviewer=off"},
        {"flat", "0.5", 400, "shading=flat"},
        {"flat", "0.45", 360, "shading=flat", "shape=sphere"},
        // The red sphere's centre, 2.5 units right of the axis: 136.4 pixels.
        {"shading", "@2.5", 536, "shading=phong"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> base = state;
        base.insert(base.end(), {"--set", c.shape});
        std::vector<std::string> compared = base, other = base;
        compared.insert(compared.end(), {"--set", std::string("compare=") + c.compare, "--set",
                                         std::string("compare.at=") + c.at});
        other.insert(other.end(), {"--set", c.other});
        RgbImage both, left, right;
        ASSERT_TRUE(RunSnapshot(compared, &both)) << c.compare;
        ASSERT_TRUE(RunSnapshot(base, &left)) << c.compare;
        ASSERT_TRUE(RunSnapshot(other, &right)) << c.compare;
        const int split = c.split;
        EXPECT_EQ(0, Differing(both, left, 0, split)) << c.compare << ": the left side is not its state";
        EXPECT_EQ(0, Differing(both, right, split + 1, 800)) << c.compare << ": the right side is not its state";
        EXPECT_GT(Differing(left, right, split + 1, 800), 100) << c.compare << ": the two states look alike there";
        for (int y = 0; y < 600; y += 50) {
            const std::uint8_t* divider = &both.rgb[3 * (static_cast<std::size_t>(y) * 800 + split)];
            EXPECT_EQ(204, divider[0]) << c.compare << " at y " << y;
        }
        // Each side's label, over the scene's black top.
        int leftLabel = 0, rightLabel = 0;
        for (int y = 0; y < kLabelRows; y++) {
            for (int x = 0; x < 800; x++) {
                const bool lit = both.rgb[3 * (static_cast<std::size_t>(y) * 800 + x)] > 100 && x != split;
                (x < split ? leftLabel : rightLabel) += lit ? 1 : 0;
            }
        }
        EXPECT_GT(leftLabel, 50) << c.compare << ": no label on the left";
        EXPECT_GT(rightLabel, 50) << c.compare << ": no label on the right";
    }
}

// Every lesson starts the snapshot tool and draws its scene: a picture with
// the spheres in it, not the black of a failed start. The darkest lesson,
// the highlights alone, lights some 1 100 pixels; a failed start, none.
TEST(CompareProgramTest, EveryLessonStartsAndDraws) {
    const char* const lessons[] = {"gouraud-vs-phong",       "reflection-vs-halfway", "local-vs-infinite-viewer",
                                   "three-attenuated-lights", "directional-light",     "ambient-alone",
                                   "diffuse-alone",           "specular-alone"};
    for (const char* lesson : lessons) {
        RgbImage image;
        ASSERT_TRUE(RunSnapshot({"--frames", "2", "--preset", lesson}, &image)) << lesson;
        int lit = 0;
        for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
            lit += image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2] > 30 ? 1 : 0;
        }
        EXPECT_GT(lit, 300) << lesson << ": nothing drawn";
    }
}
