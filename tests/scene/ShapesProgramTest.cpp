// The shapes as the snapshot tool draws them, judged by what a picture of
// each must show: a plane lit as one region of its own extent, brightest
// towards the light, and losing a spot's disc under Gouraud when it is one
// quad; a cube whose faces are uniform with their own normals and shade
// across with smooth corners; the floor lit under the ring where the spot
// lands and dark where it does not; flat shading in one colour a face;
// the overlay's edges over the lit surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/SnapshotRun.h"

namespace {

// In an 800 x 600 picture the scene's square of half-size 5.5 fills the
// height: a unit of the scene is 600 / 11 pixels, its origin the centre.
const double kUnit = 600.0 / 11.0;
int ColumnOf(double x) { return static_cast<int>(std::lround(400.0 + x * kUnit - 0.5)); }
int RowOf(double y) { return static_cast<int>(std::lround(300.0 - y * kUnit - 0.5)); }

const unsigned char* Pixel(const RgbImage& image, int x, int y) {
    return &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
}
int Red(const RgbImage& image, int x, int y) { return Pixel(image, x, y)[0]; }
// The first ring sphere's red, which every single shape wears: red well
// above green and blue, unlike the white light's sphere or the grey floor.
bool IsRed(const RgbImage& image, int x, int y) {
    const unsigned char* p = Pixel(image, x, y);
    return p[0] > 20 && p[0] > p[1] + 15 && p[0] > p[2] + 15;
}

std::vector<std::string> Frame(std::vector<std::string> settings) {
    std::vector<std::string> args = {"--frames", "2", "--size", "800x600", "--set", "paused=on"};
    for (const std::string& s : settings) {
        args.insert(args.end(), {"--set", s});
    }
    return args;
}

struct Region {
    int pixels = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// The red pixels joined to (x, y) through their four neighbours.
Region RedRegionFrom(const RgbImage& image, int x, int y) {
    Region region;
    std::vector<char> seen(static_cast<std::size_t>(image.width) * image.height, 0);
    std::vector<std::pair<int, int>> open = {{x, y}};
    while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) {
            continue;
        }
        char& s = seen[static_cast<std::size_t>(py) * image.width + px];
        if (s || !IsRed(image, px, py)) {
            continue;
        }
        s = 1;
        region.pixels++;
        region.left = std::min(region.left, px);
        region.right = std::max(region.right, px);
        region.top = std::min(region.top, py);
        region.bottom = std::max(region.bottom, py);
        open.insert(open.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return region;
}

int RedPixels(const RgbImage& image) {
    int red = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            red += IsRed(image, x, y) ? 1 : 0;
        }
    }
    return red;
}

// The least and the most red in a square of side 2 r + 1 round (x, y).
std::pair<int, int> RedSpan(const RgbImage& image, int x, int y, int r) {
    int least = 255, most = 0;
    for (int dy = -r; dy <= r; dy++) {
        for (int dx = -r; dx <= r; dx++) {
            least = std::min(least, Red(image, x + dx, y + dy));
            most = std::max(most, Red(image, x + dx, y + dy));
        }
    }
    return {least, most};
}

}  // namespace

// The plane's square of half-size 5, one connected red region from edge to
// edge, lit most on the side of the light (at angle 0, right of centre).
TEST(ShapesProgramTest, APlaneIsOneLitRegionOfItsExtentBrightestUnderTheLight) {
    for (const char* shading : {"shading=gouraud", "shading=phong"}) {
        RgbImage image;
        ASSERT_TRUE(RunSnapshot(Frame({"shape=plane", "angle=0", shading}), &image)) << shading;
        const Region region = RedRegionFrom(image, 400, 300);
        EXPECT_EQ(RedPixels(image), region.pixels) << shading << ": the red is one region";
        EXPECT_NEAR(ColumnOf(-5.0), region.left, 2) << shading;
        EXPECT_NEAR(ColumnOf(5.0), region.right, 2) << shading;
        EXPECT_NEAR(RowOf(5.0), region.top, 2) << shading;
        EXPECT_NEAR(RowOf(-5.0), region.bottom, 2) << shading;
        // Nearest the light, the plane is lit most; across from it, least.
        EXPECT_GT(Red(image, ColumnOf(4.0), 300), Red(image, 400, 300) + 20) << shading;
        EXPECT_GT(Red(image, 400, 300), Red(image, ColumnOf(-4.0), 300) + 10) << shading;
    }
}

// A spot aimed from the light at the centre lights a disc on the plane
// that none of a single quad's corners reaches: Phong shows it, Gouraud
// lights the corners only and shows none; a finer plane brings it back.
TEST(ShapesProgramTest, OneQuadUnderASpotLosesTheDiscUnderGouraud) {
    const std::vector<std::string> spot = {"shape=plane", "angle=0", "light1.spot=on", "light1.cutoff=20",
                                           "specular=off"};
    const struct {
        const char* shading;
        const char* quads;
        bool disc;
    } cases[] = {
        {"shading=phong", "1", true},
        {"shading=gouraud", "1", false},
        {"shading=gouraud", "64", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> settings = spot;
        settings.insert(settings.end(), {c.shading, std::string("shape.slices=") + c.quads,
                                         std::string("shape.stacks=") + c.quads});
        RgbImage image;
        ASSERT_TRUE(RunSnapshot(Frame(settings), &image)) << c.shading << " " << c.quads;
        // Where the cone meets the plane (x about -2, on the axis) against
        // a corner of the square the cone misses.
        const int inCone = Red(image, ColumnOf(-2.0), 300);
        const int outside = Red(image, ColumnOf(-4.5), RowOf(4.5));
        if (c.disc) {
            EXPECT_GT(inCone, outside + 30) << c.shading << " " << c.quads;
        } else {
            EXPECT_NEAR(inCone, outside, 3) << c.shading << " " << c.quads;
        }
    }
}

// With a directional light, no highlight and an infinite viewer, a face of
// the cube with its own normal is lit alike all over; smooth corner
// normals turn across each face and shade it unevenly.
TEST(ShapesProgramTest, CubeFacesAreUniformWithFaceNormalsAndShadeAcrossWithSmoothCorners) {
    // The centres of the three faces that meet the eye, the cube of
    // half-size 1.5 standing on a corner: (1.06, 0.61), (-1.06, 0.61), (0, -1.22).
    const double faces[3][2] = {{1.0607, 0.6124}, {-1.0607, 0.6124}, {0.0, -1.2247}};
    const std::vector<std::string> light = {"shape=cube", "angle=0.6", "light1.directional=on", "localviewer=off",
                                            "specular=off", "shape.slices=1", "shape.stacks=1"};
    for (const char* smooth : {"cube.smooth=off", "cube.smooth=on"}) {
        std::vector<std::string> settings = light;
        settings.push_back(smooth);
        RgbImage image;
        ASSERT_TRUE(RunSnapshot(Frame(settings), &image)) << smooth;
        int widest = 0;
        for (const auto& face : faces) {
            const auto [least, most] = RedSpan(image, ColumnOf(face[0]), RowOf(face[1]), 20);
            EXPECT_GT(least, 20) << smooth << ": the face is lit at least by the ambient light";
            widest = std::max(widest, most - least);
        }
        if (std::string(smooth) == "cube.smooth=off") {
            EXPECT_LE(widest, 2) << "a face with its own normal is one colour";
        } else {
            EXPECT_GT(widest, 15) << "smooth corners shade across a face";
        }
    }
}

// The spot at angle 0 stands at (5, 0) and aims at the centre: on the
// floor under the ring (z = -1) it lights the points within its cone of
// 25 degrees and leaves those outside it to the ambient light. Without the
// floor the same points are black.
TEST(ShapesProgramTest, TheFloorShowsUnderTheRingWhereTheSpotLands) {
    const std::vector<std::string> spot = {"angle=0", "light1.spot=on", "light1.cutoff=25", "shading=phong",
                                           "specular=off"};
    std::vector<std::string> withFloor = spot;
    withFloor.push_back("floor=on");
    RgbImage floor, bare;
    ASSERT_TRUE(RunSnapshot(Frame(withFloor), &floor));
    ASSERT_TRUE(RunSnapshot(Frame(spot), &bare));
    const double cosCutoff = std::cos(25.0 * 3.141592653589793 / 180.0);
    int inside = 0, outside = 0, darkestInside = 255, brightestOutside = 0, lit = 0;
    for (double x = -7.0; x <= 7.0; x += 0.25) {
        for (double y = -5.0; y <= 5.0; y += 0.25) {
            // Off the ring's spheres and the light's.
            bool covered = std::hypot(x - 5.0, y) < 0.5;
            for (int k = 0; k < 6; k++) {
                const double a = k * 1.0471975511965976;
                covered = covered || std::hypot(x - 2.5 * std::cos(a), y - 2.5 * std::sin(a)) < 1.2;
            }
            // The angle from the spot's axis (towards -x) to the point (x, y, -1).
            const double dx = x - 5.0, length = std::sqrt(dx * dx + y * y + 1.0);
            const double cosine = -dx / length;
            if (covered || std::fabs(cosine - cosCutoff) < 0.03) {
                continue;
            }
            const int px = ColumnOf(x), py = RowOf(y);
            const int grey = Pixel(floor, px, py)[1];
            lit += Pixel(bare, px, py)[0] + Pixel(bare, px, py)[1] + Pixel(bare, px, py)[2] > 0 ? 1 : 0;
            if (cosine > cosCutoff) {
                inside++;
                darkestInside = std::min(darkestInside, grey);
            } else {
                outside++;
                brightestOutside = std::max(brightestOutside, grey);
            }
        }
    }
    ASSERT_GT(inside, 50);
    ASSERT_GT(outside, 50);
    EXPECT_GT(brightestOutside, 0) << "the floor shows outside the cone too, in the ambient light";
    EXPECT_GT(darkestInside, brightestOutside + 10) << "the spot's pool is brighter than anywhere outside it";
    EXPECT_EQ(0, lit) << "without the floor nothing is drawn there";
}

// Flat shading draws each face of a mesh in one colour (the light
// directional, no highlight, an infinite viewer): neighbouring pixels of
// the large sphere are alike but at the faces' edges. Gouraud and Phong
// shade the same sphere smoothly, changing from pixel to pixel.
TEST(ShapesProgramTest, FlatShadingGivesEachFaceOneColour) {
    const std::vector<std::string> light = {"shape=sphere", "shape.slices=10", "shape.stacks=10", "angle=0.6",
                                            "light1.directional=on", "localviewer=off", "specular=off"};
    const struct {
        const char* shading;
        bool faceted;
    } cases[] = {{"shading=flat", true}, {"shading=gouraud", false}, {"shading=phong", false}};
    for (const auto& c : cases) {
        std::vector<std::string> settings = light;
        settings.push_back(c.shading);
        RgbImage image;
        ASSERT_TRUE(RunSnapshot(Frame(settings), &image)) << c.shading;
        // Across the sphere's disc of radius 2.5, held off its rim.
        int pairs = 0, alike = 0;
        for (int y = RowOf(2.2); y <= RowOf(-2.2); y++) {
            for (int x = ColumnOf(-2.2); x < ColumnOf(2.2); x++) {
                const double px = (x + 0.5 - 400.0) / kUnit, py = (300.0 - y - 0.5) / kUnit;
                if (std::hypot(px, py) > 2.2) {
                    continue;
                }
                pairs++;
                alike += Red(image, x, y) == Red(image, x + 1, y) ? 1 : 0;
            }
        }
        ASSERT_GT(pairs, 10000) << c.shading;
        const double share = static_cast<double>(alike) / pairs;
        if (c.faceted) {
            EXPECT_GT(share, 0.95) << c.shading;
        } else {
            EXPECT_LT(share, 0.8) << c.shading;
        }
    }
}

// The overlay draws the mesh's edges, black, over the lit surface: on a
// plane of 4 x 4 quads its grid lines are dark where the plain picture is
// red, and inside each triangle the picture is the plain one.
TEST(ShapesProgramTest, TheOverlayDrawsTheMeshsEdgesOverTheLitSurface) {
    const std::vector<std::string> plane = {"shape=plane", "shape.slices=4", "shape.stacks=4", "angle=0",
                                            "shading=phong"};
    std::vector<std::string> overlaid = plane;
    overlaid.push_back("wireframe.overlay=on");
    RgbImage plain, edges;
    ASSERT_TRUE(RunSnapshot(Frame(plane), &plain));
    ASSERT_TRUE(RunSnapshot(Frame(overlaid), &edges));
    int linesMet = 0, rowsTried = 0, insideChanged = 0, insideTried = 0;
    // The grid's inner lines x = -2.5, 0, 2.5: each row across the plane
    // meets a dark pixel within a pixel of each line.
    for (double line : {-2.5, 0.0, 2.5}) {
        for (double y = -4.8; y <= 4.8; y += 0.4) {
            const int py = RowOf(y);
            bool dark = false;
            for (int dx = -1; dx <= 1; dx++) {
                dark = dark || Red(edges, ColumnOf(line) + dx, py) < 8;
            }
            EXPECT_TRUE(IsRed(plain, ColumnOf(line), py)) << "the plain plane is lit at " << line << "," << y;
            rowsTried++;
            linesMet += dark ? 1 : 0;
        }
    }
    // A quarter of the way into each quad, off its edges and its diagonal.
    for (double qx = -5.0; qx < 5.0; qx += 2.5) {
        for (double qy = -5.0; qy < 5.0; qy += 2.5) {
            const int px = ColumnOf(qx + 1.875), py = RowOf(qy + 0.625);
            insideTried++;
            insideChanged += std::memcmp(Pixel(plain, px, py), Pixel(edges, px, py), 3) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(rowsTried, linesMet);
    EXPECT_EQ(16, insideTried);
    EXPECT_EQ(0, insideChanged);
}
