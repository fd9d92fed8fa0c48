#include "math/ViewMatrices.h"

#include <cmath>

MatrixR4 Product(const MatrixR4& a, const MatrixR4& b) {
    MatrixR4 p;
    for (int column = 0; column < 4; column++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) {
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
    frustum.m[11] = -1.0;
    frustum.m[14] = 2.0 * farDist * nearDist * rz;
    frustum.m[15] = 0.0;
    return frustum;
}
