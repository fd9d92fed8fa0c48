// The camera's matrices beside LinearR4: the product's order, the turns'
// sense, the frustum's corners and the inverse that takes a pixel's ray
// back through them.
#include <gtest/gtest.h>

#include <cmath>

#include "math/ViewMatrices.h"

namespace {

const double kQuarterTurn = 1.5707963267948966;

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
    ExpectNear(VectorR3(3.0, 4.0, 5.0), ProjectPoint(Product(translate, scale), p), "scaled, then moved");
    ExpectNear(VectorR3(4.0, 6.0, 8.0), ProjectPoint(Product(scale, translate), p), "moved, then scaled");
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
        ExpectNear(c.to, ProjectPoint(c.turn, c.from), c.name);
    }
}

// The near rectangle's corners go to the corners of the cube at z = -1,
// the far plane's centre to z = +1, the eye axis to the middle.
TEST(ViewMatricesTest, TheFrustumMapsItsCornersOntoTheCube) {
    const MatrixR4 f = SymmetricFrustum(2.0, 1.5, 0.5, 20.0);
    EXPECT_FALSE(f.IsAffine());
    ExpectNear(VectorR3(1.0, 1.0, -1.0), ProjectPoint(f, VectorR3(2.0, 1.5, -0.5)), "near, top right");
    ExpectNear(VectorR3(-1.0, -1.0, -1.0), ProjectPoint(f, VectorR3(-2.0, -1.5, -0.5)), "near, bottom left");
    // At the far distance the rectangle is far / near times as large.
    ExpectNear(VectorR3(1.0, -1.0, 1.0), ProjectPoint(f, VectorR3(80.0, -60.0, -20.0)), "far, bottom right");
    ExpectNear(VectorR3(0.0, 0.0, 1.0), ProjectPoint(f, VectorR3(0.0, 0.0, -20.0)), "far, on the axis");
}

// Each matrix times its inverse is the identity, both ways round; the
// inverse of a projection takes the cube's corners back to the frustum's.
// A singular matrix has none, and the result is left as it was.
TEST(ViewMatricesTest, TheInverseUndoesTheMatrix) {
    MatrixR4 placed = TurnAboutX(0.7);
    placed.MultTranslate(2.5, -1.0, 0.25);
    placed.MultScale(0.2);
    MatrixR4 ortho;
    ortho.SetOrtho(-7.3, 7.3, -5.5, 5.5, 1.0, 13.0);
    const struct {
        const char* name;
        MatrixR4 m;
    } cases[] = {
        {"the identity", MatrixR4()},
        {"a turn, a move and a scale", placed},
        {"an orbit's view", Product(TurnAboutX(-1.05), TurnAboutZ(0.52))},
        {"an orthographic projection", ortho},
        {"a perspective frustum", SymmetricFrustum(2.0, 1.5, 0.5, 20.0)},
    };
    for (const auto& c : cases) {
        MatrixR4 inverse;
        inverse.m[0] = 99.0;
        ASSERT_TRUE(Inverse(c.m, &inverse)) << c.name;
        const MatrixR4 left = Product(inverse, c.m), right = Product(c.m, inverse);
        for (int k = 0; k < 16; k++) {
            const double identity = k % 5 == 0 ? 1.0 : 0.0;
            EXPECT_NEAR(identity, left.m[k], 1e-12) << c.name << ", entry " << k;
            EXPECT_NEAR(identity, right.m[k], 1e-12) << c.name << ", entry " << k;
        }
    }
    MatrixR4 back;
    ASSERT_TRUE(Inverse(SymmetricFrustum(2.0, 1.5, 0.5, 20.0), &back));
    ExpectNear(VectorR3(2.0, 1.5, -0.5), ProjectPoint(back, VectorR3(1.0, 1.0, -1.0)), "back to near, top right");
    ExpectNear(VectorR3(80.0, -60.0, -20.0), ProjectPoint(back, VectorR3(1.0, -1.0, 1.0)), "back to far, bottom right");

    MatrixR4 flat;
    flat.m[5] = 0.0;  // y goes nowhere
    MatrixR4 untouched;
    untouched.m[1] = 7.0;
    EXPECT_FALSE(Inverse(flat, &untouched));
    EXPECT_EQ(7.0, untouched.m[1]) << "a singular matrix changed the result";
}
