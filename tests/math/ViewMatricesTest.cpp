// The camera's matrices beside LinearR4: the product's order, the turns'
// sense and the frustum's corners.
#include <gtest/gtest.h>

#include <cmath>

#include "math/ViewMatrices.h"

namespace {

const double kQuarterTurn = 1.5707963267948966;

// A point through a matrix that need not be affine, divided by its w.
VectorR3 Projected(const MatrixR4& m, const VectorR3& p) {
    const double w = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    return VectorR3((m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12]) / w,
                    (m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13]) / w,
                    (m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]) / w);
}

void ExpectNear(const VectorR3& expected, const VectorR3& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-12) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-12) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-12) << what;
}

}  // namespace

TEST(ViewMatricesTest, TheProductAppliesItsRightFactorFirst) {
    MatrixR4 translate;
    translate.MultTranslate(1.0, 2.0, 3.0);
    MatrixR4 scale;
    scale.MultScale(2.0);
    const VectorR3 p(1.0, 1.0, 1.0);
    ExpectNear(VectorR3(3.0, 4.0, 5.0), Projected(Product(translate, scale), p), "scaled, then moved");
    ExpectNear(VectorR3(4.0, 6.0, 8.0), Projected(Product(scale, translate), p), "moved, then scaled");
    // The product by the identity is the matrix itself, bit for bit, and
    // agrees with the shortcut MultTranslate makes.
    const MatrixR4 same = Product(MatrixR4(), translate);
    MatrixR4 shortcut = scale;
    shortcut.MultTranslate(1.0, 2.0, 3.0);
    const MatrixR4 general = Product(scale, translate);
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(translate.m[k], same.m[k]) << k;
        EXPECT_EQ(shortcut.m[k], general.m[k]) << k;
    }
}

// A quarter turn counter-clockwise, looking down the axis at the origin.
TEST(ViewMatricesTest, TurnsGoCounterClockwise) {
    const struct {
        const char* name;
        MatrixR4 turn;
        VectorR3 from, to;
    } cases[] = {
        {"about z, x to y", TurnAboutZ(kQuarterTurn), {1, 0, 0}, {0, 1, 0}},
        {"about z, y to -x", TurnAboutZ(kQuarterTurn), {0, 1, 0}, {-1, 0, 0}},
        {"about z, z stays", TurnAboutZ(kQuarterTurn), {0, 0, 1}, {0, 0, 1}},
        {"about x, y to z", TurnAboutX(kQuarterTurn), {0, 1, 0}, {0, 0, 1}},
        {"about x, z to -y", TurnAboutX(kQuarterTurn), {0, 0, 1}, {0, -1, 0}},
        {"about x, x stays", TurnAboutX(kQuarterTurn), {1, 0, 0}, {1, 0, 0}},
        {"about x by minus a quarter, z to y", TurnAboutX(-kQuarterTurn), {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.turn.IsAffine()) << c.name;
        ExpectNear(c.to, Projected(c.turn, c.from), c.name);
    }
}

// The near rectangle's corners go to the corners of the cube at z = -1,
// the far plane's centre to z = +1, the eye axis to the middle.
TEST(ViewMatricesTest, TheFrustumMapsItsCornersOntoTheCube) {
    const MatrixR4 f = SymmetricFrustum(2.0, 1.5, 0.5, 20.0);
    EXPECT_FALSE(f.IsAffine());
    ExpectNear(VectorR3(1.0, 1.0, -1.0), Projected(f, VectorR3(2.0, 1.5, -0.5)), "near, top right");
    ExpectNear(VectorR3(-1.0, -1.0, -1.0), Projected(f, VectorR3(-2.0, -1.5, -0.5)), "near, bottom left");
    // At the far distance the rectangle is far / near times as large.
    ExpectNear(VectorR3(1.0, -1.0, 1.0), Projected(f, VectorR3(80.0, -60.0, -20.0)), "far, bottom right");
    ExpectNear(VectorR3(0.0, 0.0, 1.0), Projected(f, VectorR3(0.0, 0.0, -20.0)), "far, on the axis");
}
