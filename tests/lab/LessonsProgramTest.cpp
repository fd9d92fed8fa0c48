// Each lesson's caption held against its picture, as the snapshot tool
// draws it in the start window: what the caption says the eye will find
// is measured in the pixels read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

namespace {

// The top view's pixel for a point of the scene, in the 800 x 600 start
// window: its square of half-size kViewHalfSize fills the height.
int ColumnOf(double x) { return static_cast<int>(std::lround(kWidth / 2.0 + x * kPixelsPerUnit - 0.5)); }
int RowOf(double y) { return static_cast<int>(std::lround(kHeight / 2.0 - y * kPixelsPerUnit - 0.5)); }
int RedAt(const RgbImage& image, int x, int y) { return At(image, x, y)[0]; }

// The least and the most red in a square of side 2 r + 1 round (x, y).
int RedSpread(const RgbImage& image, int x, int y, int r) {
    int least = 255, most = 0;
    for (int dy = -r; dy <= r; dy++) {
        for (int dx = -r; dx <= r; dx++) {
            least = std::min(least, RedAt(image, x + dx, y + dy));
            most = std::max(most, RedAt(image, x + dx, y + dy));
        }
    }
    return most - least;
}

// The first ring sphere's red in the ambient light alone, where a light
// does not reach.
const int kAmbientRed = 64;

// How a disc of the scene round the centre, on one side of a column and
// where the light reaches, changes from pixel to pixel: of the pairs of
// neighbours (across and down) the share alike in red, near 1 where faces
// are each one colour, and the count of jumps of 6 and more, which only
// the edges between faces of their own colours make.
struct Neighbours {
    int pairs = 0, alike = 0, jumps = 0;
    double AlikeShare() const { return pairs == 0 ? 0.0 : static_cast<double>(alike) / pairs; }
};

Neighbours NeighboursOnDisc(const RgbImage& image, double radius, int from, int to) {
    Neighbours n;
    for (int y = RowOf(radius); y < RowOf(-radius); y++) {
        for (int x = std::max(from, ColumnOf(-radius)); x + 1 < std::min(to, ColumnOf(radius)); x++) {
            const double px = (x + 0.5 - kWidth / 2.0) / kPixelsPerUnit;
            const double py = (kHeight / 2.0 - y - 0.5) / kPixelsPerUnit;
            if (std::hypot(px, py) > radius) {
                continue;
            }
            const int here = RedAt(image, x, y);
            for (const int there : {RedAt(image, x + 1, y), RedAt(image, x, y + 1)}) {
                if (std::max(here, there) <= kAmbientRed) {
                    continue;
                }
                n.pairs++;
                n.alike += here == there ? 1 : 0;
                n.jumps += std::abs(here - there) >= 6 ? 1 : 0;
            }
        }
    }
    return n;
}

}  // namespace

// "All four corners lie outside the spot's cone and the pool is gone on the
// left; per pixel, on the right, it shows where the cone meets the plane."
// The spot stands at (5, 0) on the lights' orbit and aims at the centre;
// the plane lies at z = -1. Points well inside and well outside its cone of
// 20 degrees, on each side of the divider.
TEST(LessonsProgramTest, OneQuadUnderASpotLosesThePoolOnTheGouraudSideOnly) {
    RgbImage image;
    ASSERT_TRUE(RunSnapshot(Lesson("spot-on-one-quad"), &image));
    const int divider = DividerColumn(image);
    ASSERT_GE(divider, 0) << "no divider";
    const double cosCutoff = std::cos(20.0 * std::acos(-1.0) / 180.0);
    struct Side {
        int inside = 0, outside = 0;
        int darkestInside = 255, brightestInside = 0, darkestOutside = 255, brightestOutside = 0;
    } sides[2];
    for (double x = -4.8; x <= 4.8; x += 0.2) {
        for (double y = -4.8; y <= 4.8; y += 0.2) {
            const double dx = x - 5.0, length = std::sqrt(dx * dx + y * y + 1.0);
            const double cosine = -dx / length;
            const int px = ColumnOf(x), py = RowOf(y);
            if (std::fabs(cosine - cosCutoff) < 0.02 || std::abs(px - divider) < 3 || py < kLabelRows) {
                continue;
            }
            Side& side = sides[px < divider ? 0 : 1];
            const int red = RedAt(image, px, py);
            if (cosine > cosCutoff) {
                side.inside++;
                side.darkestInside = std::min(side.darkestInside, red);
                side.brightestInside = std::max(side.brightestInside, red);
            } else {
                side.outside++;
                side.darkestOutside = std::min(side.darkestOutside, red);
                side.brightestOutside = std::max(side.brightestOutside, red);
            }
        }
    }
    for (const Side& side : sides) {
        ASSERT_GT(side.inside, 30);
        ASSERT_GT(side.outside, 30);
        EXPECT_GT(side.darkestOutside, 0) << "the plane shows outside the cone, in the ambient light";
    }
    EXPECT_LE(sides[0].brightestInside, sides[0].darkestOutside + 3) << "the Gouraud side shows a pool";
    EXPECT_LE(sides[0].brightestOutside, sides[0].darkestInside + 3) << "the Gouraud side shows a pool";
    EXPECT_GT(sides[1].darkestInside, sides[1].brightestOutside + 30) << "the Phong side shows no pool";
}

// "On the left the shading runs on across the edges; on the right each face
// has one colour, with sharp edges; cube.smooth=off gives the whole cube its
// faces' normals." The cube stands on a corner at the centre, its three
// faces meeting the eye round it; the divider halves the lower face.
TEST(LessonsProgramTest, TheCubesFaceNormalsAreOneColourAFaceAndSmoothNormalsShadeAcross) {
    RgbImage lesson, faces;
    ASSERT_TRUE(RunSnapshot(Lesson("cube-face-vs-smooth-normals"), &lesson));
    ASSERT_TRUE(RunSnapshot(Lesson("cube-face-vs-smooth-normals", {"--set", "cube.smooth=off"}), &faces));
    const int divider = DividerColumn(lesson);
    ASSERT_NEAR(ColumnOf(0.0), divider, 1) << "the divider does not halve the cube";
    // A side's upper face and its half of the lower face, each a point
    // well inside it; and the edge between the two, its middle and the
    // step across it, 4 pixels either side.
    const auto spreads = [](const RgbImage& image, double side) {
        return std::max(RedSpread(image, ColumnOf(side * 1.06), RowOf(0.61), 15),
                        RedSpread(image, ColumnOf(side * 0.8), RowOf(-1.22), 8));
    };
    const auto step = [](const RgbImage& image, double side) {
        const int x = ColumnOf(side * 1.06), y = RowOf(-0.61);
        const int dx = static_cast<int>(std::lround(4 * 0.5 * side)), dy = static_cast<int>(std::lround(4 * 0.866));
        return std::abs(RedAt(image, x + dx, y + dy) - RedAt(image, x - dx, y - dy));
    };
    EXPECT_GT(spreads(lesson, -1.0), 15) << "smooth corners do not shade across a face";
    EXPECT_LE(spreads(lesson, 1.0), 2) << "a face with its own normal is not one colour";
    EXPECT_GT(step(lesson, 1.0), 40) << "the faces' edge is not sharp";
    EXPECT_LT(3 * step(lesson, -1.0), step(lesson, 1.0)) << "the shading does not run on across the edge";
    EXPECT_LE(spreads(faces, -1.0), 2) << "cube.smooth=off leaves the left side's faces shading across";
    EXPECT_GT(step(faces, -1.0), 40) << "cube.smooth=off leaves the left side's edge smooth";
}

namespace {

// The largest region of the lit face's pixels (red of 100 and more; the
// unlit faces stay at the ambient's 64), joined through four neighbours.
std::vector<int> LitFace(const RgbImage& image) {
    std::vector<int> best;
    std::vector<char> seen(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int start = 0; start < image.width * image.height; start++) {
        std::vector<int> region, open = {start};
        while (!open.empty()) {
            const int i = open.back();
            open.pop_back();
            if (seen[i] || image.rgb[3 * static_cast<std::size_t>(i)] < 100) {
                continue;
            }
            seen[i] = 1;
            region.push_back(i);
            const int x = i % image.width, y = i / image.width;
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height) {
                    open.push_back(ny * image.width + nx);
                }
            }
        }
        if (region.size() > best.size()) {
            best = region;
        }
    }
    return best;
}

struct FaceLook {
    int pixels = 0;
    int least = 765, most = 0;  // the sum of the channels over the face, off its rim
    int white = 0;              // the highlight's pixels, whitened by it
    Point spot;                 // where it sits, from the face's middle, in the face's size
};

FaceLook LookAtFace(const RgbImage& image) {
    const std::vector<int> face = LitFace(image);
    FaceLook look;
    look.pixels = static_cast<int>(face.size());
    double cx = 0.0, cy = 0.0, wx = 0.0, wy = 0.0;
    std::vector<char> in(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int i : face) {
        in[i] = 1;
        cx += i % image.width;
        cy += i / image.width;
    }
    for (int i : face) {
        const int x = i % image.width, y = i / image.width;
        bool rim = false;
        for (int d = 1; d <= 3; d++) {
            rim = rim || x < d || y < d || x + d >= image.width || y + d >= image.height ||
                  !in[i - d] || !in[i + d] || !in[i - d * image.width] || !in[i + d * image.width];
        }
        const std::uint8_t* p = At(image, x, y);
        if (!rim) {
            look.least = std::min(look.least, p[0] + p[1] + p[2]);
            look.most = std::max(look.most, p[0] + p[1] + p[2]);
        }
        if (p[1] > 180) {  // the red material's green comes from the white highlight alone
            look.white++;
            wx += x;
            wy += y;
        }
    }
    if (look.pixels > 0 && look.white > 0) {
        const double size = std::sqrt(static_cast<double>(look.pixels));
        look.spot = {(wx / look.white - cx / look.pixels) / size, (wy / look.white - cy / look.pixels) / size};
    }
    return look;
}

}  // namespace

// "The local viewer shows the face's highlight as a spot, which slides over
// it as the camera turns; press V for the infinite viewer: the face one
// colour, brighter or darker all over as the camera turns." The lesson's
// view and the camera turned 20 degrees, each with either viewer.
TEST(LessonsProgramTest, TheLocalViewersSpotSlidesAsTheCameraTurnsTheInfiniteViewersFaceIsOneColour) {
    FaceLook looks[2][2];  // [turned][infinite]
    for (int turned = 0; turned < 2; turned++) {
        for (int infinite = 0; infinite < 2; infinite++) {
            std::vector<std::string> more;
            if (turned) {
                more.insert(more.end(), {"--set", "camera.yaw=68"});
            }
            if (infinite) {
                more.insert(more.end(), {"--keys", "1:V"});
            }
            RgbImage image;
            ASSERT_TRUE(RunSnapshot(Lesson("local-viewer-turning", more), &image)) << turned << infinite;
            looks[turned][infinite] = LookAtFace(image);
            const FaceLook& l = looks[turned][infinite];
            EXPECT_GT(l.pixels, 5000) << turned << infinite << ": the lit face does not show";
        }
    }
    for (int turned = 0; turned < 2; turned++) {
        const FaceLook& local = looks[turned][0];
        const FaceLook& infinite = looks[turned][1];
        EXPECT_GT(local.white, 100) << turned << ": the local viewer shows no highlight on the face";
        EXPECT_GT(local.most - local.least, 60) << turned << ": the local viewer's face is one colour";
        EXPECT_LE(infinite.most - infinite.least, 3) << turned << ": the infinite viewer's face is not one colour";
    }
    const Point a = looks[0][0].spot, b = looks[1][0].spot;
    // A point fixed on the face would shift by a tenth of it or so as the
    // view turns the face's outline; the spot goes from one side to the other.
    EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 0.4)
        << "the spot stays put on the face: " << a.x << "," << a.y << " and " << b.x << "," << b.y;
    EXPECT_GT(std::abs(looks[0][1].most - looks[1][1].most), 10) << "turning leaves the infinite viewer's face as it was";
}

// "On the right each face has one colour; on the left Gouraud runs the
// colours on smoothly; press P for Phong on the left, as smooth." Across
// the low-poly sphere's disc (radius 2.5 at the centre), held off its rim.
TEST(LessonsProgramTest, FlatFacesBesideGouraudAndPhongOnALowPolySphere) {
    RgbImage images[2];  // [P pressed]
    for (const bool phong : {false, true}) {
        RgbImage& image = images[phong];
        ASSERT_TRUE(RunSnapshot(Lesson("flat-vs-gouraud-vs-phong", phong ? std::vector<std::string>{"--keys", "1:P"}
                                                                          : std::vector<std::string>{}),
                                &image));
        const int divider = DividerColumn(image);
        ASSERT_GE(divider, 0) << "no divider";
        const Neighbours smooth = NeighboursOnDisc(image, 2.2, 0, divider - 1);
        const Neighbours flat = NeighboursOnDisc(image, 2.2, divider + 1, kWidth);
        const char* left = phong ? "phong" : "gouraud";
        ASSERT_GT(smooth.pairs, 5000) << left;
        ASSERT_GT(flat.pairs, 5000) << left;
        EXPECT_GT(flat.AlikeShare(), 0.95) << left << ": the flat side's faces are not one colour";
        EXPECT_GT(flat.jumps, 100) << left << ": the flat side's facets do not show";
        EXPECT_EQ(0, smooth.jumps) << left << ": the smooth side's colours jump from face to face";
    }
    // P shades the left side per pixel: its picture changes, the flat side's not.
    int leftChanged = 0, rightChanged = 0;
    for (int y = kLabelRows; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            const bool changed = std::memcmp(At(images[0], x, y), At(images[1], x, y), 3) != 0;
            (x < kWidth / 2 ? leftChanged : rightChanged) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(leftChanged, 1000) << "P leaves the left side as it was";
    EXPECT_EQ(0, rightChanged) << "P changes the flat side";
}
