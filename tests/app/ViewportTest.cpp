// The viewport arithmetic: the shorter side always spans -5.5 to 5.5, the
// longer one is widened so that a unit is as long in x as in y.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "app/Callbacks.h"
#include "math/LinearR4.h"

TEST(ViewportTest, ExtentsKeepTheSquareInViewWithRoundSpheres) {
    const struct {
        int width, height;
        double xmax, ymax;
    } cases[] = {
        {800, 600, 7.333333333333333, 5.5},
        {600, 800, 5.5, 7.333333333333333},
        {512, 512, 5.5, 5.5},
        {0, 0, 5.5, 5.5},
        {0, 600, 5.5, 3300.0},
        {1600, 1200, 7.333333333333333, 5.5},
        {1, 10000, 5.5, 55000.0},
    };
    for (const auto& c : cases) {
        double xmax = 0, ymax = 0;
        OrthoExtents(c.width, c.height, &xmax, &ymax);
        EXPECT_DOUBLE_EQ(c.xmax, xmax) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(c.ymax, ymax) << c.width << " x " << c.height;
        if (c.width > 0 && c.height > 0) {
            EXPECT_NEAR(c.width / (2 * xmax), c.height / (2 * ymax), 1e-9) << "pixels per unit";
        }
    }
}

TEST(ViewportTest, ProjectionOf800By600) {
    const MatrixR4 p = ProjectionFor(800, 600);
    EXPECT_NEAR(0.136364, p.m[0], 1e-6);
    EXPECT_NEAR(0.181818, p.m[5], 1e-6);
    EXPECT_EQ(-2.0 * (1.0 / (-7.333333333333333 - 7.333333333333333)), p.m[0]);
    EXPECT_EQ(-0.16666666666666666, p.m[10]);
    EXPECT_EQ(-1.1666666666666665, p.m[14]);
    EXPECT_EQ(1.0, p.m[15]);
    EXPECT_TRUE(std::signbit(p.m[12]) && p.m[12] == 0.0);
    EXPECT_TRUE(std::signbit(p.m[13]) && p.m[13] == 0.0);
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 11}) {
        EXPECT_EQ(0.0, p.m[k]) << k;
    }
}

// A pixel of one framing and the pixel PixelInFraming gives for another
// show the same point of the scene, to within half a pixel of the other:
// the panel's click and the probe's read-back rely on it. Same sizes give
// the same pixel.
TEST(ViewportTest, APixelInAnotherFramingShowsTheSamePoint) {
    const struct {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {800, 600, 800, 600}, {800, 600, 454, 600}, {454, 600, 800, 600},
        {900, 640, 554, 640}, {600, 800, 300, 800}, {1280, 720, 640, 360},
    };
    const auto eye = [](int x, int y, int width, int height, double* ex, double* ey) {
        double xmax = 0, ymax = 0;
        OrthoExtents(width, height, &xmax, &ymax);
        *ex = (2.0 * (x + 0.5) / width - 1.0) * xmax;
        *ey = (1.0 - 2.0 * (y + 0.5) / height) * ymax;
    };
    for (const auto& c : cases) {
        double xmax = 0, ymax = 0;
        OrthoExtents(c.toWidth, c.toHeight, &xmax, &ymax);
        const double halfPixel = xmax / c.toWidth;
        for (const auto& at : {std::make_pair(0, 0), std::make_pair(c.fromWidth / 2, c.fromHeight / 2),
                               std::make_pair(c.fromWidth - 1, c.fromHeight - 1), std::make_pair(468, 182)}) {
            int x = -1, y = -1;
            PixelInFraming(at.first, at.second, c.fromWidth, c.fromHeight, c.toWidth, c.toHeight, &x, &y);
            double ax = 0, ay = 0, bx = 0, by = 0;
            eye(at.first, at.second, c.fromWidth, c.fromHeight, &ax, &ay);
            eye(x, y, c.toWidth, c.toHeight, &bx, &by);
            SCOPED_TRACE(std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " to " +
                         std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight) + " at " +
                         std::to_string(at.first) + "," + std::to_string(at.second));
            EXPECT_LE(std::fabs(ax - bx), halfPixel + 1e-9);
            EXPECT_LE(std::fabs(ay - by), halfPixel + 1e-9);
            if (c.fromWidth == c.toWidth && c.fromHeight == c.toHeight) {
                EXPECT_EQ(at.first, x);
                EXPECT_EQ(at.second, y);
            }
        }
    }
}

// A point of the scene named by a pixel's centre is the point the
// projection puts at that centre, it resolves to the same pixel in the
// same framing, and any other framing resolves it to the pixel that holds
// it: a copied probe lands on its point at any window size.
TEST(ViewportTest, APointOfTheSceneResolvesToThePixelThatShowsIt) {
    const struct {
        int width, height;
    } sizes[] = {{800, 600}, {1600, 1200}, {454, 600}, {600, 800}, {1, 1}, {1280, 720}, {3, 1000}};
    const std::pair<int, int> pixels[] = {{0, 0}, {536, 280}, {399, 300}, {2, 799}, {1279, 719}};
    for (const auto& from : sizes) {
        double xmax = 0, ymax = 0;
        OrthoExtents(from.width, from.height, &xmax, &ymax);
        for (const auto& at : pixels) {
            SCOPED_TRACE(std::to_string(from.width) + "x" + std::to_string(from.height) + " at " +
                         std::to_string(at.first) + "," + std::to_string(at.second));
            double px = 0, py = 0;
            PixelToPlane(at.first, at.second, from.width, from.height, &px, &py);
            EXPECT_NEAR((2.0 * (at.first + 0.5) / from.width - 1.0) * xmax, px, 1e-12);
            EXPECT_NEAR((1.0 - 2.0 * (at.second + 0.5) / from.height) * ymax, py, 1e-12);
            int x = -1, y = -1;
            PlaneToPixel(px, py, from.width, from.height, &x, &y);
            EXPECT_EQ(at.first, x);
            EXPECT_EQ(at.second, y);
            for (const auto& to : sizes) {
                PlaneToPixel(px, py, to.width, to.height, &x, &y);
                double tx = 0, ty = 0, txmax = 0, tymax = 0;
                PixelToPlane(x, y, to.width, to.height, &tx, &ty);
                OrthoExtents(to.width, to.height, &txmax, &tymax);
                EXPECT_LE(std::fabs(px - tx), txmax / to.width + 1e-9) << " in " << to.width << "x" << to.height;
                EXPECT_LE(std::fabs(py - ty), tymax / to.height + 1e-9) << " in " << to.width << "x" << to.height;
            }
        }
    }
    // By hand: pixel 536,280 of 800 x 600 is 136.5 right of and 19.5 above the centre, 11/600 units each.
    double px = 0, py = 0;
    PixelToPlane(536, 280, 800, 600, &px, &py);
    EXPECT_NEAR(2.5025, px, 1e-12);
    EXPECT_NEAR(0.3575, py, 1e-12);
}
