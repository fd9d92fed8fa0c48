/*
 * Builds turns and perspective frustums, and multiplies, inverts and applies general 4 x 4
 * matrices. The builders start from the identity that the MatrixR4 constructor supplies and write
 * only the entries that differ. Product chains the results; Inverse followed by ProjectPoint takes
 * a projected point back. ProjectPoint does the division by w that a frustum needs, where
 * TransformPoint asserts an affine matrix.
 */
#include "math/ViewMatrices.h"

#include <cmath>

MatrixR4 Product(const MatrixR4& a, const MatrixR4& b) {
    MatrixR4 p;
    for (int column = 0; column < 4; column++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) {
                // Row of a times column of b. The sums go into a separate p, so the result may be
                // assigned back to either operand.
                sum += a.m[4 * k + row] * b.m[4 * column + k];
            }
            p.m[4 * column + row] = sum;
        }
    }
    return p;
}

namespace {

// A turn in the plane of axes a and b (0 for x, 1 for y, 2 for z), from a
// towards b.
MatrixR4 TurnInPlane(double radians, int a, int b) {
    const double c = std::cos(radians), s = std::sin(radians);
    MatrixR4 turn;
    // For axes 1 and 2 the cosines land in m[5] and m[10], the sine in m[6] and its negative in
    // m[9]; a quarter turn then takes +y to +z.
    turn.m[5 * a] = c;
    turn.m[4 * a + b] = s;
    turn.m[4 * b + a] = -s;
    turn.m[5 * b] = c;
    return turn;
}

}  // namespace

MatrixR4 TurnAboutX(double radians) { return TurnInPlane(radians, 1, 2); }

MatrixR4 TurnAboutZ(double radians) { return TurnInPlane(radians, 0, 1); }

MatrixR4 SymmetricFrustum(double halfWidth, double halfHeight, double nearDist, double farDist) {
    const double rz = 1.0 / (nearDist - farDist);
    MatrixR4 frustum;
    frustum.m[0] = nearDist / halfWidth;
    frustum.m[5] = nearDist / halfHeight;
    frustum.m[10] = (farDist + nearDist) * rz;
    // Makes w equal to -z, the distance in front of the eye; the identity's 1 in m[15] must be
    // cleared for that.
    frustum.m[11] = -1.0;
    // For near 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1.
    frustum.m[14] = 2.0 * farDist * nearDist * rz;
    frustum.m[15] = 0.0;
    return frustum;
}

bool Inverse(const MatrixR4& a, MatrixR4* inverse) {
    const auto at = [&a](int row, int column) { return a.m[4 * column + row]; };
    // Each entry's cofactor: the signed determinant of the 3 x 3 left when
    // its row and column are struck out.
    double cofactor[4][4];
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            int rows[3], columns[3];
            // Collects the three indices that remain: striking out row 1 leaves rows 0, 2 and 3.
            for (int k = 0, r = 0, c = 0; k < 4; k++) {
                if (k != row) {
                    rows[r++] = k;
                }
                if (k != column) {
                    columns[c++] = k;
                }
            }
            const auto minor = [&](int r, int c) { return at(rows[r], columns[c]); };
            const double det3 = minor(0, 0) * (minor(1, 1) * minor(2, 2) - minor(1, 2) * minor(2, 1)) -
                                minor(0, 1) * (minor(1, 0) * minor(2, 2) - minor(1, 2) * minor(2, 0)) +
                                minor(0, 2) * (minor(1, 0) * minor(2, 1) - minor(1, 1) * minor(2, 0));
            cofactor[row][column] = (row + column) % 2 == 0 ? det3 : -det3;
        }
    }
    double det = 0.0;
    for (int column = 0; column < 4; column++) {
        // Expanding along row 0 reuses cofactors already computed.
        det += at(0, column) * cofactor[0][column];
    }
    // Only an exact 0, an infinity or a NaN is refused; a nearly singular matrix passes and gives
    // very large entries. Returning here keeps *inverse untouched.
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    // The adjugate, the cofactors transposed, over the determinant.
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            // The swapped indices do the transposing. The cofactors are complete by now, so
            // inverse may point to a itself.
            inverse->m[4 * column + row] = cofactor[column][row] / det;
        }
    }
    return true;
}

VectorR3 ProjectPoint(const MatrixR4& a, const VectorR3& v) {
    double out[4];
    for (int row = 0; row < 4; row++) {
        out[row] = a.m[row] * v.x + a.m[4 + row] * v.y + a.m[8 + row] * v.z + a.m[12 + row];
    }
    // A negative w is divided through as well, so a point behind the eye still gets a result.
    const double w = out[3] == 0.0 ? 1.0 : out[3];
    return VectorR3(out[0] / w, out[1] / w, out[2] / w);
}
