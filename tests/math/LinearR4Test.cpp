// Host-only tests of the vector and matrix arithmetic. Where the program
// relies on the last bit (reciprocal products, negative zeros), the expected
// values are compared bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "math/LinearR4.h"
#include "tests/support/PlatformRuntime.h"

namespace {

// NaN compares false with everything, itself included, so a NaN entry shows which way each test
// inside IsAffine is written.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bitwise equality: tells -0.0 from 0.0 and 1.6666666666666665 from ...67.
::testing::AssertionResult SameBits(double expected, double actual) {
    // With == the two zeros would pass as equal, and a NaN would fail against an identical NaN.
    // Comparing the bytes avoids both.
    if (std::memcmp(&expected, &actual, sizeof(double)) == 0) {
        return ::testing::AssertionSuccess();
    }
    // Hexfloat prints the exact value, so two doubles that differ only in the last bit do not read
    // the same in the message.
    return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got "
                                         << actual;
}

// Starts from the identity a default MatrixR4 holds and replaces one entry. The index k is the
// storage index, 0 to 15, and is not checked.
MatrixR4 WithEntry(int k, double value) {
    MatrixR4 m;
    m.m[k] = value;
    return m;
}

// Writes the entries directly instead of calling MultTranslate, so it can serve as the expected
// value when MultTranslate itself is tested. Storage is column by column, which puts the offset in
// elements 12 to 14.
MatrixR4 Translation(double tx, double ty, double tz) {
    MatrixR4 m;
    m.m[12] = tx;
    m.m[13] = ty;
    m.m[14] = tz;
    return m;
}

void ExpectVector(const VectorR3& expected, const VectorR3& actual) {
    EXPECT_TRUE(SameBits(expected.x, actual.x)) << "x";
    EXPECT_TRUE(SameBits(expected.y, actual.y)) << "y";
    EXPECT_TRUE(SameBits(expected.z, actual.z)) << "z";
}

void ExpectMatrix(const MatrixR4& expected, const MatrixR4& actual) {
    for (int k = 0; k < 16; k++) {
        EXPECT_TRUE(SameBits(expected.m[k], actual.m[k])) << "m[" << k << "]";
    }
}

}  // namespace

// Elements 3, 7, 11 and 15 form the bottom row. The first three must equal zero with no tolerance,
// so 1e-300 is refused while -0 passes. Element 15 need only differ from zero, not be 1. That is
// why NaN is accepted there but refused in element 7.
TEST(MatrixR4Test, IsAffine) {
    MatrixR4 ortho;
    ortho.SetOrtho(-3, 4, -2, 5, 1, 13);
    const struct {
        const char* name;
        MatrixR4 matrix;
        bool affine;
    } cases[] = {
        {"identity", MatrixR4(), true},
        {"orthographic projection", ortho, true},
        {"m[15] = 0", WithEntry(15, 0.0), false},
        {"m[15] = NaN", WithEntry(15, kNaN), true},
        {"m[3] = -0", WithEntry(3, -0.0), true},
        {"m[3] = 1e-300", WithEntry(3, 1e-300), false},
        {"m[7] = NaN", WithEntry(7, kNaN), false},
        {"m[11] = 1", WithEntry(11, 1.0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.affine, c.matrix.IsAffine()) << c.name;
    }
}

TEST(MatrixR4Test, TransformPoint) {
    MatrixR4 general;
    // Read by columns, the point (1, 1, 1) gives x = 1 + 4 + 7 + 10 = 22. Reading by rows would
    // give 1 + 2 + 3 + 0 = 6, so the case catches a transposed product.
    const double entries[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    general.Set(entries);
    const struct {
        const char* name;
        MatrixR4 matrix;
        VectorR3 in, out;
    } cases[] = {
        {"identity", MatrixR4(), {1.5, -2.25, 3}, {1.5, -2.25, 3}},
        {"m[15] = 2 halves", WithEntry(15, 2.0), {3, -5, 7}, {1.5, -2.5, 3.5}},
        {"translation adds", Translation(1, 2, 3), {0.5, 0.25, -1}, {1.5, 2.25, 2}},
        // 5 * (1/3) is one unit in the last place below 5 / 3.
        {"multiplies by 1/m[15]", WithEntry(15, 3.0), {5, 5, 5},
         {1.6666666666666665, 1.6666666666666665, 1.6666666666666665}},
        {"column-major products", general, {1, 1, 1}, {22, 26, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transform overwrites its argument, and the table entry is const, so each case works
        // on a copy.
        VectorR3 v = c.in;
        c.matrix.TransformPoint(v);
        ExpectVector(c.out, v);
    }
}

TEST(MatrixR4Test, TransformDirection) {
    // The result must be (0.5, -1, 2) doubled and nothing else: adding the offset would turn x
    // into 1 + 4 = 5, and dividing by element 15 would turn it into 1/3.
    MatrixR4 scaledTranslation = Translation(4, 5, 6);
    scaledTranslation.MultScale(2.0);
    scaledTranslation.m[15] = 3.0;
    const struct {
        const char* name;
        MatrixR4 matrix;
        VectorR3 in, out;
    } cases[] = {
        {"translation is ignored", Translation(1, 2, 3), {0.5, -1, 2}, {0.5, -1, 2}},
        {"m[15] is ignored", scaledTranslation, {0.5, -1, 2}, {1, -2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VectorR3 v = c.in;
        c.matrix.TransformDirection(v);
        ExpectVector(c.out, v);
    }
}

TEST(MatrixR4Test, MultTranslateAndScale) {
    MatrixR4 m;
    // All sixteen entries differ and the bottom row is 4, 8, 12, 16, so a swapped index or a
    // skipped fourth row shows up. The matrix is not affine, so both Mult methods must work
    // without that condition.
    const double entries[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m.Set(entries);

    MatrixR4 unchanged = m;
    unchanged.MultTranslate(0, 0, 0);
    unchanged.MultScale(1.0);
    ExpectMatrix(m, unchanged);

    // The full product M * T touches column 3 in all four rows.
    MatrixR4 translated = m;
    translated.MultTranslate(1, -1, 2);
    // The new last column is 1 times column 0, minus column 1, plus 2 times column 2, plus the old
    // last column. Element 12 becomes 27, and the first twelve elements stay as they were.
    const double expectedTranslated[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                           1 - 5 + 18 + 13, 2 - 6 + 20 + 14,
                                           3 - 7 + 22 + 15, 4 - 8 + 24 + 16};
    MatrixR4 expected;
    expected.Set(expectedTranslated);
    ExpectMatrix(expected, translated);

    MatrixR4 scaled = m;
    scaled.MultScale(0.5);
    // Scaling multiplies the first three columns in full, bottom row included (4 becomes 2), and
    // leaves the last column alone.
    const double expectedScaled[16] = {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6,
                                       13,  14, 15,  16};
    expected.Set(expectedScaled);
    ExpectMatrix(expected, scaled);

    MatrixR4 onIdentity;
    onIdentity.MultTranslate(-2, 3.5, 7);
    ExpectMatrix(Translation(-2, 3.5, 7), onIdentity);
}

TEST(MatrixR4Test, TranslateThenScaleScalesAboutTheOriginFirst) {
    // Each call multiplies on the right, so the call made last acts on the point first. Here x is
    // 10 * 0.2 + 1 = 3; the other order would give (10 + 1) * 0.2 = 2.2.
    MatrixR4 m;
    m.MultTranslate(1, 2, 3);
    m.MultScale(0.2);
    VectorR3 p(10, 20, -5);
    m.TransformPoint(p);
    ExpectVector(VectorR3(1 + 10 * 0.2, 2 + 20 * 0.2, 3 + -5 * 0.2), p);
}

TEST(MatrixR4Test, SetOrtho) {
    MatrixR4 unitBox = WithEntry(3, 9.0);  // every entry is overwritten
    unitBox.SetOrtho(-1, 1, -1, 1, -1, 1);
    MatrixR4 expected = WithEntry(10, -1.0);
    // A symmetric box has a bound sum of 0, and 0 times the negative reciprocal of low minus high
    // is -0.0. ExpectMatrix would refuse +0.0 here.
    expected.m[12] = expected.m[13] = expected.m[14] = -0.0;
    ExpectMatrix(expected, unitBox);

    // The projection of an 800 x 600 window.
    const double xmax = 7.333333333333333, ymax = 5.5;
    MatrixR4 window;
    window.SetOrtho(-xmax, xmax, -ymax, ymax, 1.0, 13.0);
    // Clears the entries left from the unit box before the new ones are set.
    expected.SetIdentity();
    // Takes the reciprocal first and multiplies afterwards, because a single division may round to
    // a different last bit.
    expected.m[0] = -2.0 * (1.0 / (-xmax - xmax));
    expected.m[5] = -2.0 * (1.0 / (-ymax - ymax));
    expected.m[10] = -0.16666666666666666;
    expected.m[12] = -0.0;
    expected.m[13] = -0.0;
    expected.m[14] = -1.1666666666666665;  // the direct quotient would end in ...67
    ExpectMatrix(expected, window);
    // A check against plain decimals, 2 / 14.6667 and 2 / 11, that does not depend on the
    // expressions used above.
    EXPECT_NEAR(0.136364, window.m[0], 1e-6);
    EXPECT_NEAR(0.181818, window.m[5], 1e-6);

    // An off-centre box maps its corners onto -1 and +1.
    MatrixR4 box;
    // The last two arguments are distances along negative z, so the corners lie at z = -1 and z =
    // -5. For x the scale is 2 / 4 and the offset -2: 2 maps to -1 and 6 to 1.
    box.SetOrtho(2, 6, -1, 3, 1, 5);
    VectorR3 low(2, -1, -1), high(6, 3, -5);
    box.TransformPoint(low);
    box.TransformPoint(high);
    // Only the mapping matters here, so a few units in the last place are allowed.
    EXPECT_DOUBLE_EQ(-1, low.x);
    EXPECT_DOUBLE_EQ(-1, low.y);
    EXPECT_DOUBLE_EQ(-1, low.z);
    EXPECT_DOUBLE_EQ(1, high.x);
    EXPECT_DOUBLE_EQ(1, high.y);
    EXPECT_DOUBLE_EQ(1, high.z);
}

TEST(MatrixR4Test, ToFloatArrayKeepsStorageOrder) {
    MatrixR4 m = Translation(1, 2, 3);
    m.m[1] = 0.1;  // rounds to the nearest float
    float f[16];
    m.ToFloatArray(f);
    const float expected[16] = {1, 0.1f, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(expected[k], f[k]) << "element " << k;
    }
}

TEST(VectorR3Test, NormalizeMultipliesByOneReciprocal) {
    VectorR3 v(3, 4, 0);
    v.Normalize();
    // 3 * (1 / 5) is 0.6000000000000001, where 3 / 5 would give 0.6.
    ExpectVector(VectorR3(0.6000000000000001, 0.8, 0), v);

    VectorR3 w(0, -2, 0);
    w.Normalize();
    ExpectVector(VectorR3(0, -1, 0), w);
}

// Each helper against its exact result; the cases are chosen where another
// order of the operations, a fused multiply-add or a division in place of
// the reciprocal would round differently.
TEST(VectorR3Test, HelpersRoundAsWritten) {
    const double tenth = 0.1;
    const double square = tenth * tenth;  // rounded once; a fused a + s b would keep the residue
    // The results are computed while the table is built; the loop only compares them. Scaled
    // expects -0.0 because -2 * 0.0 is a negative zero, and Normalized must return a zero vector
    // unchanged instead of NaNs.
    const struct {
        const char* name;
        VectorR3 result;
        VectorR3 expected;
    } cases[] = {
        {"Add", Add(VectorR3(0.1, 1, -1), VectorR3(0.2, -1, -0.5)), VectorR3(0.30000000000000004, 0, -1.5)},
        {"Sub", Sub(VectorR3(1, 0, 0.3), VectorR3(0.5, -2, 0.1)), VectorR3(0.5, 2, 0.19999999999999998)},
        {"Scaled", Scaled(-2, VectorR3(0.1, 0, 3)), VectorR3(-0.2, -0.0, -6)},
        {"AddScaled rounds the product first", AddScaled(VectorR3(-square, 1, 0), tenth, VectorR3(tenth, 2, -4)),
         VectorR3(0, 1.2, -0.4)},
        {"Times", Times(VectorR3(0.5, 0.5, 0), VectorR3(1, 0.3, 1)), VectorR3(0.5, 0.15, 0)},
        {"Cross x y", Cross(VectorR3(1, 0, 0), VectorR3(0, 1, 0)), VectorR3(0, 0, 1)},
        {"Cross y x", Cross(VectorR3(0, 1, 0), VectorR3(1, 0, 0)), VectorR3(0, 0, -1)},
        {"Cross general", Cross(VectorR3(1, 2, 3), VectorR3(4, 5, 6)), VectorR3(-3, 6, -3)},
        {"Normalized by the reciprocal", Normalized(VectorR3(3, 4, 0)), VectorR3(0.6000000000000001, 0.8, 0)},
        {"Normalized keeps the sign", Normalized(VectorR3(0, -2, 0)), VectorR3(0, -1, 0)},
        {"Normalized zero", Normalized(VectorR3(0, 0, 0)), VectorR3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVector(c.expected, c.result);
    }
}

// Fixes the order (x + y) + z. Near 1e16 doubles are 2 apart, so 1 + 1e16 rounds back to 1e16 and
// the sum ends at 0. The third case does the same for an order that would join x and z first.
TEST(VectorR3Test, DotAddsFromTheLeft) {
    const struct {
        VectorR3 a, b;
        double expected;
    } cases[] = {
        {VectorR3(1, 2, 3), VectorR3(4, -5, 6), 12},
        {VectorR3(1, 1, 1), VectorR3(1, 1e16, -1e16), 0},  // 1 + (1e16 - 1e16) would be 1
        {VectorR3(1, 1, 1), VectorR3(1e16, 1, -1e16), 0},
        {VectorR3(0.1, 0.2, 0), VectorR3(1, 1, 1), 0.30000000000000004},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameBits(c.expected, Dot(c.a, c.b))) << c.a.x << "," << c.a.y << "," << c.a.z;
    }
}

// A zero in element 15 has no usable reciprocal, so both transforms must stop at their assertion.
// EXPECT_DEATH runs the statement in a child process and matches its error output against a
// regular expression, hence the escaped parentheses.
TEST(MatrixR4DeathTest, TransformsAssertAffine) {
    const MatrixR4 notAffine = WithEntry(15, 0.0);
    VectorR3 v(1, 2, 3);
    EXPECT_DEATH(notAffine.TransformPoint(v), AssertionPattern("LinearR4", "IsAffine\\(\\)"));
    EXPECT_DEATH(notAffine.TransformDirection(v), AssertionPattern("LinearR4", "IsAffine\\(\\)"));
}
