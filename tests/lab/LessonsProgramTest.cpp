// Each lesson's caption held against its picture, as the snapshot tool
// draws it in the start window: what the caption says the eye will find
// is measured in the pixels read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lab/Panel.h"
#include "lab/Presets.h"
#include "scene/Framing.h"
#include "scene/Scene.h"
#include "tests/support/SnapshotRun.h"

namespace {

const int kWidth = 800, kHeight = 600;
// The start window frames kViewHalfSize either side of its middle across
// its height.
const double kPixelsPerUnit = kHeight / (2.0 * kViewHalfSize);
const double kRingRadius = 2.5;
const int kLabelRows = 24;  // a comparison's labels, over the scene's top

struct Point {
    double x = 0.0, y = 0.0;
};

const std::uint8_t* At(const RgbImage& image, int x, int y) {
    return &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
}

bool White(const std::uint8_t* p) { return std::min({p[0], p[1], p[2]}) > 200; }

// Every ring colour leaves one channel out of its ambient and diffuse
// light; only the white specular term lights all three.
bool Specular(const std::uint8_t* p) { return std::min({p[0], p[1], p[2]}) > 30; }

// A picture's size and the sidebar the panel takes at its left; the scene
// is framed right of it.
struct Frame {
    int width = kWidth, height = kHeight;
    bool panel = false;
    int Side() const { return panel ? std::min(kPanelSidebar, width / 2) : 0; }
    double PixelsPerUnit() const { return std::min(width - Side(), height) / (2.0 * kViewHalfSize); }
    std::vector<std::string> Args() const {
        std::vector<std::string> args = {"--size", std::to_string(width) + "x" + std::to_string(height)};
        if (panel) {
            args.push_back("--panel");
        }
        return args;
    }
};

// Ring sphere k's centre in the picture, y down.
Point RingCentre(int k, const Frame& f = Frame()) {
    const double theta = k * std::acos(-1.0) / 3.0;
    return {f.Side() + (f.width - f.Side()) / 2.0 + f.PixelsPerUnit() * kRingRadius * std::cos(theta),
            f.height / 2.0 - f.PixelsPerUnit() * kRingRadius * std::sin(theta)};
}

double RingRadiusPixels(const Frame& f = Frame()) { return f.PixelsPerUnit() * kRingSphereRadius; }

bool OnRingSphere(int x, int y) {
    for (int k = 0; k < 6; k++) {
        const Point c = RingCentre(k);
        if (std::hypot(x - c.x, y - c.y) <= RingRadiusPixels() + 2.0) {
            return true;
        }
    }
    return false;
}

// Where a ring sphere's highlight sits from the sphere's centre: the middle
// of its white pixels; false when it has none.
bool HighlightOffset(const RgbImage& image, int k, Point* offset) {
    const Point c = RingCentre(k);
    const double r = RingRadiusPixels() - 2.0;
    double sx = 0.0, sy = 0.0;
    int n = 0;
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); y++) {
        for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); x++) {
            if (std::hypot(x - c.x, y - c.y) < r && White(At(image, x, y))) {
                sx += x;
                sy += y;
                n++;
            }
        }
    }
    if (n == 0) {
        return false;
    }
    *offset = {sx / n - c.x, sy / n - c.y};
    return true;
}

// How far apart the six highlights' offsets lie, the larger of the spread
// across and down; a sphere without one makes it huge.
double HighlightSpread(const RgbImage& image) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int k = 0; k < 6; k++) {
        Point o;
        if (!HighlightOffset(image, k, &o)) {
            return 1e9;
        }
        x0 = std::min(x0, o.x);
        x1 = std::max(x1, o.x);
        y0 = std::min(y0, o.y);
        y1 = std::max(y1, o.y);
    }
    return std::max(x1 - x0, y1 - y0);
}

std::vector<std::string> Lesson(const char* name, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--frames", "2", "--size", "800x600", "--preset", name};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The divider's column: the one whose every row below the labels is its
// grey; -1 when there is none.
int DividerColumn(const RgbImage& image, int from = 0) {
    for (int x = from; x < image.width; x++) {
        bool all = true;
        for (int y = kLabelRows; y < image.height && all; y++) {
            const std::uint8_t* p = At(image, x, y);
            all = p[0] == 204 && p[1] == 204 && p[2] == 204;
        }
        if (all) {
            return x;
        }
    }
    return -1;
}

}  // namespace

// The light's own sphere shows in every lesson: white pixels off the ring's
// spheres, below any labels. It is 0.2 units across, some 380 pixels.
TEST(LessonsProgramTest, EveryLessonShowsTheLight) {
    for (const Preset& preset : Presets()) {
        RgbImage image;
        ASSERT_TRUE(RunSnapshot(Lesson(preset.name), &image)) << preset.name;
        int light = 0;
        for (int y = kLabelRows; y < image.height; y++) {
            for (int x = 0; x < image.width; x++) {
                const std::uint8_t* p = At(image, x, y);
                light += std::min({p[0], p[1], p[2]}) >= 250 && !OnRingSphere(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(light, 150) << preset.name << ": the light's sphere does not show";
    }
}

// "From afar every sphere shows its highlight in the same place; press V
// for a viewer close by: each highlight moves with the sphere's place".
TEST(LessonsProgramTest, FromAfarEveryHighlightSitsInOnePlace) {
    RgbImage afar, near;
    ASSERT_TRUE(RunSnapshot(Lesson("local-vs-infinite-viewer"), &afar));
    ASSERT_TRUE(RunSnapshot(Lesson("local-vs-infinite-viewer", {"--keys", "1:V"}), &near));
    EXPECT_LT(HighlightSpread(afar), 2.0) << "from afar the highlights differ";
    EXPECT_GT(HighlightSpread(near), 8.0) << "from near the highlights stay put";
}

// A comparison halves one sphere: the divider passes through a ring
// sphere, which both sides show, and what the caption contrasts differs on
// its two halves.
TEST(LessonsProgramTest, ComparisonsShowOneSphereOnBothSides) {
    const struct {
        const char* lesson;
        // Of the halved sphere's specular pixels, how many the left and
        // the right half must at least hold.
        int leftAtLeast, rightAtLeast;
        double rightOverLeft;  // the right half's over the left's, at least
    } cases[] = {
        // The spot's bright disc is gone per vertex and shows per pixel.
        {"gouraud-vs-phong", 0, 40, 1e9},
        // The halfway vector's half of the highlight is the wider.
        {"reflection-vs-halfway", 40, 40, 1.25},
    };
    for (const auto& c : cases) {
        RgbImage image;
        ASSERT_TRUE(RunSnapshot(Lesson(c.lesson), &image)) << c.lesson;
        const int divider = DividerColumn(image);
        ASSERT_GE(divider, 0) << c.lesson << ": no divider";
        int halved = -1;
        for (int k = 0; k < 6; k++) {
            if (std::fabs(RingCentre(k).x - divider) < 0.8 * RingRadiusPixels()) {
                halved = k;
            }
        }
        ASSERT_GE(halved, 0) << c.lesson << ": the divider at " << divider << " passes between the spheres";
        const Point centre = RingCentre(halved);
        int left = 0, right = 0;
        for (int y = kLabelRows; y < image.height; y++) {
            for (int x = 0; x < image.width; x++) {
                if (x != divider && std::hypot(x - centre.x, y - centre.y) < RingRadiusPixels() &&
                    Specular(At(image, x, y))) {
                    (x < divider ? left : right)++;
                }
            }
        }
        EXPECT_GE(left, c.leftAtLeast) << c.lesson;
        EXPECT_GE(right, c.rightAtLeast) << c.lesson;
        if (c.rightOverLeft < 1e9) {
            EXPECT_GT(right, c.rightOverLeft * left) << c.lesson << ": left " << left << ", right " << right;
        } else {
            EXPECT_EQ(0, left) << c.lesson << ": the left half shows what its caption says is gone";
        }
    }
}

// A compare lesson's divider passes through the red sphere's highlight (ring
// sphere 1's white pixels, found with the comparison off in the state whose
// side shows it) in the plain window, beside the panel's sidebar as a user
// who picks the lesson in the panel sees it, and at another size.
TEST(LessonsProgramTest, CompareLessonsDivideTheRedSpheresHighlightInAnyFraming) {
    const struct {
        const char* lesson;
        std::vector<std::string> highlighted;  // the state that shows the highlight, the comparison off
    } lessons[] = {
        {"gouraud-vs-phong", {"--set", "compare=off", "--set", "shading=phong"}},
        {"reflection-vs-halfway", {"--set", "compare=off"}},
    };
    const Frame frames[] = {{800, 600, false}, {800, 600, true}, {1100, 700, false}, {1100, 700, true}};
    for (const auto& l : lessons) {
        for (const Frame& f : frames) {
            const std::string where = std::string(l.lesson) + " at " + std::to_string(f.width) + "x" +
                                      std::to_string(f.height) + (f.panel ? " with the panel" : "");
            std::vector<std::string> args = {"--frames", "2", "--preset", l.lesson};
            const std::vector<std::string> frame = f.Args();
            args.insert(args.end(), frame.begin(), frame.end());
            RgbImage compared, highlighted;
            ASSERT_TRUE(RunSnapshot(args, &compared)) << where;
            args.insert(args.end(), l.highlighted.begin(), l.highlighted.end());
            ASSERT_TRUE(RunSnapshot(args, &highlighted)) << where;
            ASSERT_EQ(f.width, compared.width) << where;
            const int divider = DividerColumn(compared, f.Side());
            ASSERT_GE(divider, 0) << where << ": no divider";
            const Point c = RingCentre(0, f);
            const double r = RingRadiusPixels(f) - 2.0;
            int x0 = f.width, x1 = -1;
            for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); y++) {
                for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); x++) {
                    if (std::hypot(x - c.x, y - c.y) < r && White(At(highlighted, x, y))) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                    }
                }
            }
            ASSERT_GE(x1, 0) << where << ": the red sphere shows no highlight";
            EXPECT_GE(divider, x0) << where << ": the divider passes left of the highlight's " << x0 << ".." << x1;
            EXPECT_LE(divider, x1) << where << ": the divider passes right of the highlight's " << x0 << ".." << x1;
        }
    }
}
